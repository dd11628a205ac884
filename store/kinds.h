#pragma once

// The two kinds of file a pupil keeps: word pairs and verb groups. A kind decides
// the registry that lists a file, its columns and the words the windows use for it.
enum class FileType { Vocabulary, Conjugation };

// The ways a file is learned: a vocabulary file in either direction, a conjugation
// file in its one way. The numbers are stored with every card and answer.
enum class Direction { GermanToFrench = 0, FrenchToGerman = 1, Conjugation = 2 };

constexpr FileType fileTypeOf(Direction direction)
{
    return direction == Direction::Conjugation ? FileType::Conjugation : FileType::Vocabulary;
}

// The direction a file of a kind is learned in (a conjugation file has one).
constexpr Direction directionFor(FileType type, bool frenchToGerman)
{
    if (type == FileType::Conjugation)
        return Direction::Conjugation;
    return frenchToGerman ? Direction::FrenchToGerman : Direction::GermanToFrench;
}

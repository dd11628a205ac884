#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// German meanings of French verbs from Debian's French–German dictionary (a dictd
// index and its dictzip file), read on first use, once. Where the dictionary is not
// installed, nothing is suggested and nothing else changes.
class GermanSense {
public:
    static GermanSense &instance();

    static QString defaultFolder();
    // Tests point it elsewhere; a new folder is read afresh.
    void setFolder(const QString &folder);

    // Every German meaning the dictionary gives the infinitive as a verb, in its order,
    // each once, without sense numbers, none longer than the translation column (50
    // characters); "sich …" for a reflexive verb the dictionary knows only bare.
    // Empty when the dictionary or the verb is missing.
    QStringList meanings(const QString &infinitive, bool reflexive, const QString &bare);

private:
    GermanSense();
    bool load();
    QStringList meaningsOf(const QString &headword);
    QByteArray read(qint64 offset, qint64 length);

    enum class Status { NotLoaded, Ready, Missing };
    QString m_folder;
    Status m_status = Status::NotLoaded;
    QByteArray m_index;            // the index file, after a line break of its own
    QByteArray m_compressed;       // the dictzip file
    qint64 m_dataStart = 0;        // where its first chunk begins
    int m_chunkLength = 0;         // uncompressed size of every chunk but the last
    QList<qint64> m_chunkOffsets;  // each chunk's place in the file, and the end
};

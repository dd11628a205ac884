/*
 * Lets the pupil pick a vocabulary file through SelectionDialog. .target then opens frmVokabfr2,
 * the French → German drill, once a file has been chosen.
 */
#include "vocabulary/frmNamenAb2.h"
#include "vocabulary/frmVokabfr2.h"

frmNamenAb2::frmNamenAb2()
    : SelectionDialog(Name, {.kind = VocabularyFiles, .target = Forms::open<frmVokabfr2>, .caption = "Vokabeldateiname",
                             .frame = frames::Fixed, .size = {2925, 1620},
                             .label = "Vokabeldateiname auswählen:", .labelPlace = {360, 120, 2370, 240},
                             .boxPlace = {120, 480, 2772, 288}, .boxText = "Vokabeldateiname auswählen", .buttonPlace = {840, 1080}})
{
}

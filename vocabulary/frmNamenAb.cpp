/*
 * Lets the pupil pick a vocabulary file through SelectionDialog. .target then opens frmVokAb, the
 * German → French drill; this chooser alone among the four uses a FixedDialog frame.
 */
#include "vocabulary/frmNamenAb.h"
#include "vocabulary/frmVokAb.h"

frmNamenAb::frmNamenAb()
    : SelectionDialog(Name, {.kind = VocabularyFiles, .target = Forms::open<frmVokAb>, .caption = "Vokabeldateiname",
                             .frame = frames::FixedDialog, .size = {2925, 1590},
                             .label = "Vokabeldateiname auswählen:", .labelPlace = {240, 120, 2445, 240},
                             .boxPlace = {120, 480, 2772, 288}, .boxText = "Vokabeldateiname auswählen", .buttonPlace = {840, 1080}})
{
}

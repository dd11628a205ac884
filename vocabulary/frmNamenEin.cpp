/*
 * Sets up a file chooser built wholly by SelectionDialog. The pupil picks a vocabulary file, and
 * .target then opens frmVokEin, the vocabulary entry window.
 */
#include "vocabulary/frmNamenEin.h"
#include "vocabulary/frmVokEin.h"

frmNamenEin::frmNamenEin()
    : SelectionDialog(Name, {.kind = VocabularyFiles, .target = Forms::open<frmVokEin>, .caption = "Vokabeldateiname",
                             .frame = frames::Fixed, .size = {2715, 1740},
                             .label = "Vokabeldateiname auswählen:", .labelPlace = {240, 120, 2370, 240},
                             .boxPlace = {120, 480, 2412, 288}, .boxText = "DBCombo1", .buttonPlace = {720, 1080}})
{
}

/*
 * Sets up the first vocabulary-file deletion window for the vocabulary kind, in a fixed dialog
 * frame, with frmNamLoesch as the window that follows the drop.
 */
#include "files/frmLoesch.h"
#include "files/frmNamLoesch.h"

frmLoesch::frmLoesch()
    : FileDropDialog(Name, {.kind = VocabularyFiles, .next = Forms::open<frmNamLoesch>, .caption = "Vokabeldatei  löschen",
                            .frame = frames::FixedDialog, .size = {5475, 1920},
                            .frameText = "Vokabeldateinamen auswählen", .framePlace = {2160, 120, 3135, 852}, .boxPlace = {120, 360, 2892, 288},
                            .buttonPlace = {3720, 1320, 1575, 495}, .imagePlace = {240, 120, 1428, 1572}})
{
}

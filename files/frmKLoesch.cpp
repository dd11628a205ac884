/*
 * Sets up the first conjugation-file deletion window for the conjugation kind, in a resizable
 * frame, with frmKLoeschNam as the window that follows the drop.
 */
#include "files/frmKLoesch.h"
#include "files/frmKLoeschNam.h"

frmKLoesch::frmKLoesch()
    : FileDropDialog(Name, {.kind = ConjugationFiles, .next = Forms::open<frmKLoeschNam>, .caption = "Konjugationsdatei löschen",
                            .frame = frames::Sizable, .size = {5295, 1995},
                            .frameText = "Konjugationsdateinamen auswählen", .framePlace = {2040, 120, 3135, 852}, .boxPlace = {120, 360, 2892, 288},
                            .buttonPlace = {3600, 1320, 1575, 495}, .imagePlace = {120, 120, 1425, 1575}})
{
}

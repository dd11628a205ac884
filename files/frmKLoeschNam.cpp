/*
 * Sets up the second conjugation-file deletion window, resizable, asking again for the file and
 * handing on to frmLoeschEr.
 */
#include "files/frmKLoeschNam.h"
#include "files/frmLoeschEr.h"

frmKLoeschNam::frmKLoeschNam()
    : NameDeletionDialog(Name, {.kind = ConjugationFiles, .next = Forms::open<frmLoeschEr>, .caption = "Namen löschen",
                                .frame = frames::Sizable, .size = {3180, 2070},
                                .request = "Bitte nochmals die zu löschende Konjugationsdatei auswählen!"})
{
}

/*
 * Confirmation window for a deleted conjugation file, set up with the conjugation kind in a
 * resizable frame.
 */
#include "files/frmLoeschEr.h"

frmLoeschEr::frmLoeschEr()
    : DeletedDialog(Name, ConjugationFiles,
                    {.caption = "Erfolgreich", .frame = frames::Sizable, .size = {5760, 2355},
                     .message = "Die Konjungtionsdatei ", .imagePlace = {120, 120, 2010, 2175}})
{
}

/*
 * Sets up the quiz's field chooser so that it writes into the open frmKAbfr window.
 */
#include "conjugation/frmKAbDia.h"
#include "conjugation/frmKAbfr.h"

// host looks the quiz up at each insert; box maps list index 0 (Infinitiv) to Text1.
frmKAbDia::frmKAbDia()
    : FieldChooser(Name, {.host = []() -> Form * { return Forms::find<frmKAbfr>(); },
                          .box = [](Form *host, int index) { return static_cast<frmKAbfr *>(host)->chooserBox(index); },
                          .clientSize = {2745, 1620},
                          .buttonFirst = false})
{
}

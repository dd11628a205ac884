#include "conjugation/frmKAbDia.h"

frmKAbDia::frmKAbDia()
    : FieldChooser(Name, {.host = "frmKAbfr",
                          .boxes = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"},
                          .clientSize = {2745, 1620},
                          .buttonFirst = false})
{
}

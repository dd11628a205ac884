#include "conjugation/frmKEingD.h"

frmKEingD::frmKEingD()
    : FieldChooser(Name, {.host = "frmKEing",
                          .boxes = {"txtInf", "txtje", "txttu", "txtil", "txtnous", "txtvous", "txtils"},
                          .clientSize = {2760, 1665},
                          .buttonFirst = true})
{
}

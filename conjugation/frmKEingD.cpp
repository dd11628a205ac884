/*
 * Field chooser for the conjugation entry window; choice 0 fills the infinitive box, choice n the
 * person box n−1.
 */
#include "conjugation/frmKEingD.h"
#include "conjugation/frmKEing.h"

frmKEingD::frmKEingD()
    : FieldChooser(Name, {.host = []() -> Form * { return Forms::find<frmKEing>(); },
                          .box = [](Form *host, int index) { return static_cast<frmKEing *>(host)->chooserBox(index); },
                          .clientSize = {2760, 1665},
                          .buttonFirst = true})
{
}

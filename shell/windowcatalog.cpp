#include "shell/Main.h"
#include "shell/frmWill.h"
#include "platform/form.h"
#include "store/frmNamenEin.h"
#include "store/frmNamenAb.h"
#include "store/frmNamenAb2.h"
#include "store/frmNameTab.h"
#include "store/frmKNamEing.h"
#include "store/frmKNamAb.h"
#include "store/frmErstell.h"
#include "store/frmKErst.h"
#include "store/frmKErEr.h"
#include "store/frmErstOK.h"
#include "store/frmLösch.h"
#include "store/frmNamLösch.h"
#include "store/frmLöschOK.h"
#include "store/frmKLösch.h"
#include "store/frmKLöschNam.h"
#include "store/frmLöschEr.h"

namespace {
template <class T>
void add()
{
    Forms::registerWindow(QString::fromUtf8(T::Name), [] { return new T; });
}
} // namespace

void registerWindows()
{
    add<frmWill>();
    add<frmNamenEin>();
    add<frmNamenAb>();
    add<frmNamenAb2>();
    add<frmNameTab>();
    add<frmKNamEing>();
    add<frmKNamAb>();
    add<frmErstell>();
    add<frmKErst>();
    add<frmKErEr>();
    add<frmErstOK>();
    add<frmLösch>();
    add<frmNamLösch>();
    add<frmLöschOK>();
    add<frmKLösch>();
    add<frmKLöschNam>();
    add<frmLöschEr>();
}

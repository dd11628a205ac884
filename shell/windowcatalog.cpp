#include "shell/startup.h"
#include "shell/frmSplash.h"
#include "shell/frmWill.h"
#include "platform/form.h"
#include "exchange/exchangewindows.h"
#include "files/frmNamenEin.h"
#include "files/frmNamenAb.h"
#include "files/frmNamenAb2.h"
#include "files/frmNameTab.h"
#include "files/frmKNamEing.h"
#include "files/frmKNamAb.h"
#include "files/frmErstell.h"
#include "files/frmKErst.h"
#include "files/frmKErEr.h"
#include "files/frmErstOK.h"
#include "files/frmLoesch.h"
#include "files/frmNamLoesch.h"
#include "files/frmLoeschOK.h"
#include "files/frmKLoesch.h"
#include "files/frmKLoeschNam.h"
#include "files/frmLoeschEr.h"

namespace {
template <class T>
void add()
{
    Forms::registerWindow(QString::fromUtf8(T::Name), [] { return new T; });
}
} // namespace

void registerWindows()
{
    // The word-list windows come once for each kind of file.
    Forms::registerWindow(QString::fromUtf8(Importieren::Name), [] { return new Importieren(FileType::Vocabulary); });
    Forms::registerWindow(QString::fromUtf8(Importieren::ConjugationName),
                          [] { return new Importieren(FileType::Conjugation); });
    Forms::registerWindow(QString::fromUtf8(Exportieren::Name), [] { return new Exportieren(FileType::Vocabulary); });
    Forms::registerWindow(QString::fromUtf8(Exportieren::ConjugationName),
                          [] { return new Exportieren(FileType::Conjugation); });
    add<Listendruck>();
    add<frmSplash>();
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

#include "shell/Main.h"
#include "shell/frmWill.h"
#include "platform/form.h"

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
}

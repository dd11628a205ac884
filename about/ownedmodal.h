#pragma once
#include "platform/form.h"

// Shows a window modally as a window of `owner`: it stays in front of its owner, is
// placed over it, and the whole program waits until it is closed. A window whose
// opening step failed and closed it again is not shown.
template <class T>
void showModalOwnedBy(QWidget *owner)
{
    T *form = Forms::load<T>();
    if (!form || form != Forms::find<T>() || form->isUnloading())
        return;
    if (form->parentWidget() != owner) {
        const QSize keep = form->size();
        form->setParent(owner, (form->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        form->resize(keep);
    }
    Forms::showModal<T>();
}

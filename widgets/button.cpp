#include "button.h"

#include "application.h"

TButton::TButton(QWidget* parent)
    : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Application->Invoke(OnClick); });
}

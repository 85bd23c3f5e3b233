#include "core/propiedades_control.h"

#include <QObject>
#include <QVariant>

namespace {

constexpr const char* kTag = "Tag";
constexpr const char* kDataField = "DataField";
constexpr const char* kHelpContextID = "HelpContextID";
constexpr const char* kIndex = "Index";

} // namespace

QString Tag(const QObject* control) {
    return control ? control->property(kTag).toString() : QString();
}

void PonerTag(QObject* control, const QString& tag) {
    if (control)
        control->setProperty(kTag, tag);
}

QString DataField(const QObject* control) {
    return control ? control->property(kDataField).toString() : QString();
}

void PonerDataField(QObject* control, const QString& columna) {
    if (control)
        control->setProperty(kDataField, columna);
}

int HelpContextID(const QObject* control) {
    return control ? control->property(kHelpContextID).toInt() : 0;
}

void PonerHelpContextID(QObject* control, int numero) {
    if (control)
        control->setProperty(kHelpContextID, numero);
}

int IndiceControl(const QObject* control) {
    const QVariant v = control ? control->property(kIndex) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

void PonerIndiceControl(QObject* control, int indice) {
    if (control)
        control->setProperty(kIndex, indice);
}

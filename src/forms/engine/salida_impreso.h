#pragma once

#include <QString>
#include <functional>

class ImpresoCargado;
class QWidget;

// How the official form window's "Imprimir" reaches the output dialog, which lives on a lower
// floor: the program installs the opener at start-up.
struct PeticionSalidaImpreso {
    ImpresoCargado* impreso = nullptr;
    QString tag;        // "E" and the taxpayer code, or "S" and a partner's NIF
    QString codigo;     // the taxpayer's code, on a partner's form too
    QString parametros; // the period, the model, "E" and the current page joined by ","
    QString tagTipoDec; // see TagTipoDeclaracion
    QWidget* padre = nullptr;
};

void InstalarSalidaImpreso(std::function<void(const PeticionSalidaImpreso&)> abrir);
// Opens the output dialog; false, after telling the user, when none is installed.
bool AbrirSalidaImpreso(const PeticionSalidaImpreso& peticion);

// The direct-debit hint the output dialog takes from the result box of the loaded form: "True"
// when the result is to pay, "1" when it is and the taxpayer pays by direct debit, "False" when
// it is not; empty for a model without a payable result.
QString TagTipoDeclaracion(const ImpresoCargado& impreso, const QString& modelo, bool domiciliaPago);

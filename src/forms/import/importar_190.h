#pragma once

#include "forms/import/registros_190.h"

#include <QList>
#include <QString>
#include <QStringList>

class BaseDatos;
class ImpresoCargado;
class PasoImportacion;
class RegistroDatos;
struct FuenteImportacion;
struct ImportacionImpreso;

// The annual summary of withholdings (model 190) from the taxpayer's perceptors (the payee
// window's table Perceptores190): three perceptors a sheet on sheets 1 to 34, the contact and the
// signer on the summary sheet 35. More perceptors than the form holds are written straight to the
// telematic file and offered in the telematic file window.

inline constexpr int kPerceptoresEnImpreso190 = 102;
inline constexpr int kHojaResumen190 = 35;

// The first box of perceptor slot k (0, 1, 2) of a sheet; the slot's boxes follow it.
constexpr int PrimeraCasilla190(int hueco) { return 44 * hueco + 4; }

struct Perceptores190 {
    // With a name and some amount (perception, valuation or incapacity perception), in the order
    // they were entered.
    QList<Perceptor190> perceptores;
    // Those with some amount but without name (left out) or without NIF (kept, to be completed
    // before the file is written), named for the notice.
    QStringList incompletos;
};
Perceptores190 Recoger190(const BaseDatos& datos, const QString& codigo, PasoImportacion& paso);

// The notice of the perceptors named in incompletos.
QString AvisoIncompletos190(const QStringList& incompletos);
QString AvisoDirecto190();

// The declarant of the file, and the contact the summary sheet proposes: the contact telephone or
// else the taxpayer's, the contact person or else the taxpayer's own name.
Declarante190 Declarante190De(const RegistroDatos& contribuyente);

// Writes the records whole to the scratch folder under the telematic file window's name, or
// nothing. False, with the reason, when the file could not be written.
bool Grabar190Directo(const QStringList& registros, const QString& carpeta, QString& fallo);

// The import's section: fills the form, or writes the file and opens the telematic file window.
void Importar190(ImpresoCargado& impreso, const ImportacionImpreso& datos, const FuenteImportacion& fuente,
                 PasoImportacion& paso);

// What the form holds, as the telematic writer files it: the slots of sheets 1 to 34 whose name or
// NIF is not blank, in sheet and slot order; the declarant from the taxpayer, with the telephone
// and contact person of the summary sheet.
struct Formulario190 {
    Declarante190 declarante;
    QList<Perceptor190> perceptores;
    QStringList errores; // boxes whose text the file can not take, named as the form shows them
};
Formulario190 Leer190(ImpresoCargado& impreso, const RegistroDatos& contribuyente);

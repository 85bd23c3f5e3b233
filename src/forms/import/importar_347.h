#pragma once

#include "entries/acumulacion.h"

#include "forms/import/registros_347.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class BaseDatos;
class ImpresoCargado;
class PasoImportacion;
class QWidget;
class RegistroDatos;
struct FuenteImportacion;
struct ImportacionImpreso;

// The annual return of operations with third parties (model 347) from the taxpayer's clients and
// suppliers: their totals of the year (kept by the accumulation of the entries) and, for the
// operations under the VAT cash criterion, the entries themselves. A declaration that fits the
// form (120 operations on pages 1 to 30, 8 premises on pages 31 and 32) fills it; a larger one
// is written straight to its telematic files and offered in the telematic file window.

// The cash and the collections on behalf of others that are declared (what a party is declared
// above, kUmbral347, is the accumulation's).
inline const Importe kUmbralMetalico347 = Importe::desdeCentimos(600000);
inline const Importe kUmbralCobros347 = Importe::desdeCentimos(30051);

inline constexpr int kDeclaradosEnImpreso347 = 120;
inline constexpr int kInmueblesEnImpreso347 = 8;

struct Declaracion347 {
    QList<Declarado347> declarados;
    QList<Inmueble347> inmuebles;
    long partes = 0; // the clients and suppliers read, declared or not
};

// The parties of the taxpayer to declare (Baja other than "No"), in the order they were entered,
// and their premises rented out without withholding.
Declaracion347 Recoger347(const BaseDatos& datos, const QString& codigo, PasoImportacion& paso);

// The declarant of the file: the current taxpayer's NIF, name, telephone and contact person.
Declarante347 Declarante347De(const RegistroDatos& contribuyente);

// Writes "347.las" (the records) and "347.ADI" (the filing's companion line) to the scratch
// folder, each whole or not at all, owner-only. False, with the reason, when a file could not be.
bool Grabar347Directo(const Declarante347& declarante, const Declaracion347& declaracion,
                      const QString& carpeta, const QDate& hoy, QString& fallo);

// The import's section: fills the form, or writes the files and opens the telematic file window.
void Importar347(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso);

// The notices of the section.
QString AvisoDirecto347();
QString AvisoSoporte347();

// What the form holds, as the telematic writer files it: the declared operations of pages 1 to 30
// and the premises of pages 31 and 32 whose NIF or name is not blank, in sheet and block order;
// the declarant from the taxpayer, with the NIF and name typed on page 33, the contact and the
// telephone page 33 shows (blank too) and its complementary or substitutive marks.
struct Formulario347 {
    Declarante347 declarante;
    Declaracion347 declaracion;
    QStringList errores; // boxes whose text the file can not take, each named as the form shows it
};
Formulario347 Leer347(ImpresoCargado& impreso, const RegistroDatos& contribuyente);

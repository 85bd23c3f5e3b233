#pragma once

#include "forms/import/registros_180.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class BaseDatos;
class ImpresoCargado;
class PasoImportacion;
class RegistroDatos;
struct FuenteImportacion;
struct ImportacionImpreso;

// The annual summary of withholdings on rent (model 180) from the year's rent entries (class "A"
// expenses, read and told apart by the functions the four 115 returns use, so that its bases
// and withholdings are theirs), one lessor per client or supplier record (else per NIF), with the
// lessor's and the premises' data from that record. Up to 40 lessors fill pages 1 to 10; a
// larger declaration is written straight to its telematic file and offered in the telematic file
// window.

inline constexpr int kArrendadoresEnImpreso180 = 40;
// The withholding rate on the rent of urban premises in 2016 (RIRPF art. 100).
inline const Importe kPorcentaje180 = Importe::desdeEntero(19);

struct Declaracion180 {
    QList<Arrendador180> arrendadores;
    // The lessors with amounts whose NIF or name is missing, named as far as they can be.
    QStringList incompletos;
};

// The lessors of the year: those whose entries add a base or a withholding, in the order of their
// client or supplier records, then those without one in the order of their first entry. An entry
// without NIF and without a record of its own is a lessor of its own.
Declaracion180 Recoger180(const BaseDatos& datos, const QString& codigo, PasoImportacion& paso);

// The declarant of the file: the current taxpayer's NIF, name, telephone and contact person.
Declarante180 Declarante180De(const RegistroDatos& contribuyente);

// Writes "180.las" to the scratch folder, whole or not at all, owner-only. False, with the reasons
// (the lessors and fields that stop it, or the write's failure), when it was not written.
bool Grabar180Directo(const Declarante180& declarante, const QList<Arrendador180>& arrendadores,
                      const QString& carpeta, QString& fallo);

// The import's section: fills the form, or writes the file and opens the telematic file window.
void Importar180(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso);

// The notices of the section.
QString AvisoDirecto180();
QString AvisoIncompletos180(const QStringList& incompletos);

// What the form holds, as the telematic writer files it: the lessors of pages 1 to 10 whose NIF
// or name is not blank, or that hold an amount, in page and block order; the declarant from the
// taxpayer, with the name, telephone, contact and the complementary or substitutive marks of
// page 11 where they are typed.
struct Formulario180 {
    Declarante180 declarante;
    QList<Arrendador180> arrendadores;
    QStringList errores; // boxes whose text the file can not take, named as the form shows them
};
Formulario180 Leer180(ImpresoCargado& impreso, const RegistroDatos& contribuyente);

#pragma once

#include "forms/import/importar_modelo.h"

#include <QHash>
#include <QSet>
#include <QList>

class BaseDatos;
class ImpresoCargado;
class PasoImportacion;
struct ImportacionImpreso;

// The withholding returns from the period's expense entries. Model 111 (stored as "110"): the
// payrolls (class "E") give the employees' payees, bases and withholdings [01] to [03], the
// professionals' and other invoices with a withholding (classes "F" and "+") the same for
// economic activities [07] to [09]. Model 115: the rent entries (class "A") give the lessors,
// base and withholdings [01] to [03] and the result. Payees are told apart as
// PerceptoresRetencion tells them and counted as NumeroPerceptores counts them; the entries of a
// payee without NIF are named in a notice. Neither has a signing block of its own: the frame
// writes it. Answer false when the period has no entry (nothing written).
bool ImportarRetenciones(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                         const FuenteImportacion& fuente, const PeriodoImportacion& periodo,
                         PasoImportacion& paso);

// What the withholding returns read of the book, the same for the quarterly returns and the
// yearly summary of the rents (model 180), so that the summary adds what the quarters add.

// A NIF as the returns compare it: trimmed and in capitals.
inline QString NifRetencion(const QString& nif) {
    return nif.trimmed().toUpper();
}

// One expense entry of a withholding return.
struct ApunteRetencion {
    QString clase;
    Importe base; // its three base lines
    Importe retencion;
    QString nif;         // NifRetencion
    qint64 cliente = 0;  // the client or supplier record it names, as typed
    QString descripcion; // how a notice names it (DescripcionApunte)
};

// The taxpayer's expense entries of the months, by the month of their date or, under the cash
// criterion, of their collection (CondicionMesesImportacion), in entry order: with arrendamientos
// the rents (class "A"), else the payrolls and the professionals' and other invoices (classes
// "E", "F" and "+" under the regimes "G", "S", "A", "R" and "E").
QList<ApunteRetencion> ApuntesRetencion(const BaseDatos& db, const QString& codigo,
                                        const QList<int>& meses, bool arrendamientos,
                                        PasoImportacion& paso);

// The NIF of each of the taxpayer's client and supplier records, by counter, as NifRetencion
// gives it (empty when it has none).
QHash<qint64, QString> NifsDeClientes(const BaseDatos& db, const QString& codigo,
                                      PasoImportacion& paso);

// A payee and what his entries add.
struct PerceptorRetencion {
    qint64 cliente = 0;  // his client or supplier record, 0 when he has none
    QString nif;         // the record's, else that of his first entry
    Importe base, retencion;
    int primerApunte = 0;
    QString descripcion; // his first entry's
};

// The payees of the entries, in the order of their first entry: the entries of one client or
// supplier record (the one the entry names when the taxpayer has it, else the first of its NIF,
// as the accumulation finds it) are one payee; an entry without record is one with the others of
// its NIF, or one alone without NIF. A payee whose entries add neither a base nor a withholding
// is no payee, and is left out.
QList<PerceptorRetencion> PerceptoresRetencion(const QList<ApunteRetencion>& apuntes,
                                               const QHash<qint64, QString>& nifsDeClientes);

// The rents of the withholding returns 115 and 180: those of the lessors (told apart as
// PerceptoresRetencion tells them) whose rents of the year bore a withholding (art. 101.8 of the
// Ley del IRPF); an entry of a lessor without record or NIF stands alone. A lessor exempt from
// the withholding (art. 75.3 of its Reglamento: a rent of up to 900 a year, a lessor whose
// letting is his activity) is declared in the 347 instead, which leaves out the rents the 180
// declares (art. 33.2 of Real Decreto 1065/2007, ArrendadoresConRetencion).
QList<ApunteRetencion> AlquileresConRetencion(const QList<ApunteRetencion>& rentas,
                                              const QList<ApunteRetencion>& delAnyo,
                                              const QHash<qint64, QString>& nifsDeClientes);

// The lessor records whose rents of the year bore a withholding, as AlquileresConRetencion
// decides it: the 180 declares their rents, whatever the entries' 347 marks, so the 347 leaves
// every rent paid to them out.
QSet<qint64> ArrendadoresConRetencion(const QList<ApunteRetencion>& delAnyo,
                                      const QHash<qint64, QString>& nifsDeClientes);

// How many persons the payees are: one per NIF, and each payee without NIF. A person with two
// records (two premises let by one lessor) is one.
qsizetype NumeroPerceptores(const QList<PerceptorRetencion>& perceptores);

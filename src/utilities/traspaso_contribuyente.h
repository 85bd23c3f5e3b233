#pragma once

#include "platform/db/base_datos.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/text/importe.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// The year transfer of one taxpayer: its rows of last year's databases copied into this year's,
// most amounts reset, the module activities that leave objective estimation in 2016 turned into
// direct-estimation ones and the depreciation of its capital goods worked out for 2016.

// What is carried: every table, or only the clients and suppliers the 347 return needs.
enum class FicherosTraspaso { Todos = 0, Solo347 = 1 };

// Last year's general and data databases of a data directory, opened read-only in a workspace
// of their own, so that nothing done to them enters this year's transactions.
class EjercicioAnterior {
public:
    // Raises what opening GEN15.MDB (first) or RUK15.MDB raises: 3024 for a missing file.
    explicit EjercicioAnterior(const QString& pathDatos);
    ~EjercicioAnterior();
    EjercicioAnterior(const EjercicioAnterior&) = delete;
    EjercicioAnterior& operator=(const EjercicioAnterior&) = delete;

    const BaseDatos& general() const { return general_; }
    const BaseDatos& datos() const { return datos_; }

    // The files, found in the data directory whatever the case of their names.
    static QString RutaGeneral(const QString& pathDatos);
    static QString RutaDatos(const QString& pathDatos);

private:
    EspacioTrabajo espacio_;
    BaseDatos general_;
    BaseDatos datos_;
};

// Whether the file is an Access (Jet or ACE) database, as the earlier program kept its years:
// this program cannot read it.
bool EsFicheroJet(const QString& ruta);

// Whether a table takes part in the transfer in that mode.
bool TablaAceptadaTE(const QString& tabla, FicherosTraspaso modo);
// Whether a numeric field of a table keeps last year's value; every other numeric field starts
// the year at 0.
bool CampoAceptadoTE(const QString& tabla, const QString& campo);
// Whether an activity of that epigraph leaves objective estimation in 2016.
bool EpigrafeSaleDeModulos(const QString& epigrafe);
// A code as the transfer stores it: trimmed and upper-cased; empty when it is not a valid code.
QString CodigoTraspaso(const QString& codigo);

// Last year's figures of a capital good, and its depreciation worked out for 2016.
struct BienAnterior {
    QString tipoInmovilizado;
    std::optional<QDate> fechaUtilizacion;
    QString tipoAmortizacion; // "A" yearly, "T" quarterly, anything else monthly
    Importe valorCompra;
    Importe porcentaje;
    Importe anios;
    Importe valorResidual;
    Importe amortizacionAnual;
    Importe amortizacionAntes;
};
struct AmortizacionNueva {
    std::optional<QDate> fechaFin; // nothing when the card leaves it blank
    Importe anual;
    Importe antes; // everything depreciated before 2016
    Importe total;
    Importe fiscal;
    Importe minima;
    std::array<Importe, 12> meses{};
};
// Raises the card's type mismatch (13) or overflow (6) for figures it cannot work with.
AmortizacionNueva AmortizacionDelNuevoAnio(const BienAnterior& bien);

// How one code's transfer ended. A code not carried had every change rolled back.
struct ResultadoTraspaso {
    bool traspasado = false;
    QString motivo; // why it was not carried
};

// What a test may do between the steps of a transfer.
struct SeguimientoTraspaso {
    std::function<void(const QString& tabla)> antesDeTabla;
};

// "DiaHora": the day as the program's long date, " a las " and the time "hh:mm".
QString TextoDiaHora(const QDateTime& momento);
// The DiaHora of the code's last transfer; nothing when it was never transferred.
std::optional<QString> DiaHoraTraspasado(const BaseDatos& datos, const QString& codigo);
// Whether this year already holds rows of the code that a transfer of every table replaces.
bool TieneDatosDelAnio(const BaseDatos& datos, const QString& codigo);

// Carries the taxpayer of that code (as CodigoTraspaso gives it) in one transaction of the
// workspace over this year's general and data databases: its rows replaced (in the 347 mode only
// clients and suppliers with a volume added), the module activities that leave objective
// estimation added as direct ones, its Contribuyentes row added when this year has none, and the
// code recorded in CodigosTraspasados at momento. The 2016 entries of the code keep their own
// activity and client, found again among the new rows by epigraph and NIF. A code where one of
// them would be lost or could be told apart no more (the reason names it), or with a value of
// last year that its field cannot hold ("en la tabla T, el valor de C no es válido"), is rolled
// back and answered with the reason. Tables of last
// year that this year's data database lacks are added to ausentes once each. A failed statement
// rolls the code back and raises.
ResultadoTraspaso TraspasarFicheros(EspacioTrabajo& espacio, BaseDatos& general, BaseDatos& datos,
                                    const EjercicioAnterior& anterior, const QString& codigo,
                                    FicherosTraspaso modo, const QDateTime& momento,
                                    QStringList& ausentes,
                                    const SeguimientoTraspaso& seguimiento = {});

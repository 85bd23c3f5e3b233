#pragma once

#include "entries/renta_actividad.h"
#include "platform/text/importe.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class BaseDatos;

// The rebuilding of the totals that other windows read instead of the entries: the client and
// supplier amounts, the quarterly figures of the activity worked on and the simplified-VAT
// figures of one VAT activity. Each run clears them and adds up all the taxpayer's entries again.

// A VAT activity of the taxpayer, as the chooser lists it. Named apart from the VAT card
// (taxpayers/actividad_iva.h): two classes of one name in one program share one destructor.
struct ActividadIvaElegible {
    qint64 contador = 0;
    QString epigrafe;
    QString descripcion;
};

struct PeticionAcumulacion {
    QString codigo;
    QString tipoActividad; // "D", "E" or "A"
    qint64 numeroActividad = 0;
    // Whether an intra-community acquisition was saved since the activity was chosen: only then
    // are its counterpart entries offered.
    bool adquisicionGrabada = false;
    // Asked only with two or more VAT activities, before anything is written: answers the
    // counter of the one chosen.
    std::function<qint64(const QList<ActividadIvaElegible>&)> elegirIva;
    // Asked when unpaired acquisitions exist: whether to generate their counterparts.
    std::function<bool()> generarContrapartidas;
    // Called before every write; a test makes the layer fail there.
    std::function<void()> antesDeEscribir;
};

// What a client's or supplier's operations of the year must pass for the annual return 347 to
// declare them: 3.005,06 euros (Reglamento general de gestión, RD 1065/2007, art. 33.1).
inline const Importe kUmbral347 = Importe::desdeCentimos(300506);

// Whether the 347 declares a client's sales: its sales, the rent it pays and the property
// transfers together (the totals the accumulation keeps), by absolute value, so that a year of
// credit notes is declared too. The listing of the large clients selects them by the same rule:
// CondicionVentas347 is it over the columns of ClientesProveedores, bound to kUmbral347.
bool VentasDeclaradas347(Importe ventas, Importe arrendadoIngresos, Importe inmuebles);
QString CondicionVentas347();
// The same for a supplier's purchases: the purchases and the rent the taxpayer pays it together.
bool ComprasDeclaradas347(Importe compras, Importe arrendadoGastos);
QString CondicionCompras347();

// The client or supplier record whose totals an entry's operation with a third party adds to: the
// one the entry names, else the first record of its NIF (primeroDeNif: NIF trimmed in capitals to
// counter); none (0) for an entry without NIF. The accumulation and the 347's cash-criterion part
// decide by it.
qint64 ContadorParte347(const QString& nif, qint64 contadorCliPro,
                        const QHash<QString, qint64>& primeroDeNif);

// Runs the whole accumulation as one transaction of the workspace: the counterpart entries and
// their marks, the clearing and every total are stored together or not at all. An error undoes
// everything and is raised, so the totals stay those of the last complete run.
TotalesActividad AcumularMovimientos(BaseDatos& db, const PeticionAcumulacion& peticion);

// Pure computations of the activity rows, one quarter at a time.
struct TrimestreDirecta {
    Importe ingresos, gastos, retenciones, coeficiente, diferencia, importe, cuota;
};
// A direct-estimation activity's four quarters: its yield (CalcularRendimiento) at the
// coefficient given, the instalment at 10 % for postal codes 51 and 52 and 20 % otherwise.
std::array<TrimestreDirecta, 4> CalcularDirecta(const TotalesActividad& t, Importe coeficienteGastos,
                                                const QString& codigoPostal);
// The simplified-VAT agricultural quarterly quota, as the card computes it
// (CalcularTrimestreAgrario): income × index × percentage / 100, to the cent; a blank index (0)
// accrues nothing.
Importe CuotaIvaAgraria(Importe ingresos, double indiceAgricola, Importe porcentajeTrimestre);

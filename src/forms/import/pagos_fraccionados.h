#pragma once

#include "platform/text/importe.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>

class BaseDatos;
class PasoImportacion;

// What the quarterly income-tax instalments 130 and 131 share (Reglamento del IRPF, art. 110):
// the partner's share, the rates, the minoration for a low yield of the year before, the
// compensation of earlier negative results and the habitual-residence deduction.

// The amount times the share in percent, rounded once to the cent: a partner declares his share
// of the entity's amounts.
Importe ParteDe(Importe importe, Importe participacion);
// The amount times a rate in percent, rounded once to the cent.
Importe AplicarTanto(Importe importe, Importe tantoPorCiento);

// The minoration for a net yield of the activities of the year before of at most 12.000: 100 up
// to 9.000, 75 up to 10.000, 50 up to 11.000, 25 up to 12.000, none above.
Importe MinoracionRendimientoAnterior(Importe rendimientoAnterior);

// The earlier negative results not yet compensated, at most the difference when it is positive;
// none when it is not.
Importe CompensacionNegativos(Importe pendiente, Importe diferencia);

// Who gets the habitual-residence deduction: "Sí" (shown "Transitorio"), and "GE", a value no
// window stores any more that stored data may hold; and its limits: the most a deduction may be,
// and the most the year's gross income may be foreseen to be.
struct ViviendaHabitual {
    bool aplica = false;
    Importe maximo;
    Importe estimacionMaxima;
};
ViviendaHabitual ViviendaDe(const QString& pagoHipoteca);

// The year's gross income foreseen from the income by quarter: the first quarter up to this one
// with any income, elevated to the year. Nothing when there is none yet.
Importe EstimacionAnual(const std::array<Importe, 4>& ingresos, int trimestre);

// The stored values of page 1 of the same form in the earlier quarters of the year, by box: the
// sums of the positive and of the negative ones. An earlier quarter never saved adds nothing.
struct ValoresAnteriores {
    QHash<int, Importe> positivos, negativos;
    Importe positivo(int casilla) const { return positivos.value(casilla); }
    Importe negativo(int casilla) const { return negativos.value(casilla); }
};
ValoresAnteriores LeerValoresAnteriores(BaseDatos& db, const QString& clave,
                                        const QString& modelo, int trimestre,
                                        const QList<int>& casillas, PasoImportacion& paso);

// The sum of the net yields of the year before of the taxpayer's activities of one table.
Importe SumaNetoAnterior(BaseDatos& db, const QString& tabla, const QString& codigo,
                         PasoImportacion& paso);

// The notice of a minoration taken with no yield of the year before, for the card named.
void AvisarSinRendimientoAnterior(const QString& pantalla, const QString& cola);

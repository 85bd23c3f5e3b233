#include "forms/engine/escalas.h"

#include "core/tratar_error.h"
#include "forms/engine/errores_impreso.h"
#include "platform/db/base_datos.h"
#include "platform/report/fila.h"

void EscalaGraBuscar(const EscalaGra& escala, Importe importe, Importe& base, Importe& cuota,
                     Importe& porcentaje) {
    if (importe < Importe()) return;
    const auto& tramos = escala.tramos;
    size_t siguiente = 0;
    while (siguiente < tramos.size() && !(tramos[siguiente].Base > importe))
        ++siguiente;
    if (siguiente == 0) throw ErrorImpreso(ErroresImpreso::Subindice);
    const TramoEscala& t = tramos[siguiente - 1];
    base = t.Base;
    cuota = t.Cuota;
    porcentaje = t.Porcentaje;
}

bool EscalaGraCargar(BaseDatos& legal, EscalaGra& escala, const QString& modelo) {
    const QString modulo = QStringLiteral("Rutinas Impreso");
    const QString procedimiento = QStringLiteral("EscalaGraCargar()");
    const QString contexto = QStringLiteral("Escalas");
    Recordset rs;
    const bool abierto = ConReintento(modulo, procedimiento, contexto, [&] {
        rs = legal.openRecordset(
            QStringLiteral("Select * from [Escalas] where Modelo=? order by Indice;"), {modelo},
            TipoRecordset::Snapshot, OpcionRecordset::SoloLectura);
    });
    if (!abierto) return false;
    std::vector<TramoEscala> tramos;
    const bool leido = ConReintento(modulo, procedimiento, contexto, [&] {
        tramos.clear();
        if (!rs.eof()) rs.moveFirst();
        while (!rs.eof()) {
            tramos.push_back({Informes::ImporteDeValor(rs.value(QStringLiteral("Base"))),
                              Informes::ImporteDeValor(rs.value(QStringLiteral("Cuota"))),
                              Informes::ImporteDeValor(rs.value(QStringLiteral("Porcentaje")))});
            rs.moveNext();
        }
    });
    if (leido && tramos.empty())
        escala.tramos = {TramoEscala{}};
    else if (!tramos.empty())
        escala.tramos = std::move(tramos);
    try {
        rs.close();
    } catch (const ErrorSistema&) {
    }
    return leido;
}

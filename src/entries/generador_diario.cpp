#include "entries/generador_diario.h"

#include "core/bases_datos.h"
#include "core/calendario.h"
#include "core/contribuyente_actual.h"
#include "core/propiedades_control.h"
#include "core/tratar_error.h"
#include "platform/report/fila.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

MovDiariosIng::MovDiariosIng(QWidget* padre)
    : VentanaGenerador(Generador::Diario, QStringLiteral("MovDiariosIng"),
                       QStringLiteral("Movimiento Diario de Ingresos"),
                       {QStringLiteral("&Salir"), QStringLiteral("G&rabar"),
                        QStringLiteral("&Calendario ..."), QStringLiteral("&Generar")},
                       {QStringLiteral("   Fecha   "), QStringLiteral("  Concepto"),
                        QStringLiteral("B. Imponible "), QStringLiteral("Cuota IVA "),
                        QStringLiteral("Cuota Rec."), QStringLiteral("   TOTAL       ")},
                       padre),
      fabricaSorteo_(&SorteoDelReloj),
      editor_([this](QString& f, std::array<Importe, 7>& p, const QString& sufijo) {
          return Calendario::Editar(f, p, sufijo, this);
      }) {}

void MovDiariosIng::defectos() {
    poner(RegimenIva, QStringLiteral("General"));
    poner(ClaseMov, QStringLiteral("Resto Movimientos"));
}

void MovDiariosIng::resetear() {
    for (int i = Nom; i <= NombreCliPro; ++i)
        poner(i, QString());
    PonerTag(Cmp(DesActividad), QString());
    for (int i : {TipoActividad, FechaI, FechaF, NumConcepto, Descripcion, Nif, Importe_,
                  PorcentajeIva, PorcentajeRec})
        Cmp(i)->setEnabled(false);
    for (int i : {Importe_, PorcentajeIva, PorcentajeRec})
        poner(i, QStringLiteral("0,00"));
    filas_.clear();
}

void MovDiariosIng::contribuyenteConfirmado() {
    Fiestas = RsContribuyentes.value(QStringLiteral("Fiestas")).toString();
    for (int i = 0; i < 7; ++i)
        Porcentajes[i] = Informes::ImporteDeValor(RsContribuyentes.value(QStringLiteral("Porcentaje%1").arg(i + 1)));
}

void MovDiariosIng::abrirTrasActividad() {
    for (int i : {FechaI, FechaF, NumConcepto, Descripcion, Nif, Importe_, PorcentajeIva, PorcentajeRec})
        Cmp(i)->setEnabled(true);
    CmOp(2)->setEnabled(true);
    CmOp(3)->setEnabled(true);
    enfocar(FechaI);
}

bool MovDiariosIng::intro(int i) {
    if (i != FechaI && i != FechaF)
        return false;
    if (texto(i).trimmed().isEmpty()) {
        Dialogos::Informacion(QStringLiteral("Se ha de informar una fecha. "));
        poner(i, QString());
        return true;
    }
    const QString t = NormalizarDiaMes(texto(i).trimmed());
    const std::optional<QDate> f = FechaDe2016(t);
    if (!f) {
        Dialogos::Informacion(QStringLiteral("La fecha es incorrecta. "));
        poner(i, QString());
        return true;
    }
    poner(i, DiaMes(*f));
    return false;
}

void MovDiariosIng::botonPropio(int indice) {
    if (indice == 2)
        opCalendario();
}

void MovDiariosIng::opCalendario() {
    QString fiestas = Fiestas;
    std::array<Importe, 7> porcentajes = Porcentajes;
    const QString codigo = texto(Codigo).trimmed();
    if (!editor_ || !editor_(fiestas, porcentajes, QStringLiteral(" de ") + codigo))
        return;
    Fiestas = fiestas;
    Porcentajes = porcentajes;
    // Stored at once: the calendar does not wait for the entries to be saved.
    ConReintento(nombre_, QStringLiteral("OpCalendario"), QString(), [&] {
        QVariantList valores{Fiestas};
        for (const Importe& p : Porcentajes)
            valores.append(QVariant::fromValue(p));
        valores.append(codigo);
        // A code no longer found stores nothing.
        DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET Fiestas = ?, Porcentaje1 = ?, "
                                         "Porcentaje2 = ?, Porcentaje3 = ?, Porcentaje4 = ?, "
                                         "Porcentaje5 = ?, Porcentaje6 = ?, Porcentaje7 = ? "
                                         "WHERE Codigo = ?"),
                          valores);
        RsContribuyentes.requery();
        SituarContribuyente(codigo);
    });
}

// The calendar the days were shared out by.
QStringList MovDiariosIng::datosPropios() const {
    QStringList datos = {Fiestas};
    for (const Importe& p : Porcentajes)
        datos << p.texto();
    return datos;
}

void MovDiariosIng::generar() {
    const std::optional<QDate> inicio = FechaDe2016(texto(FechaI));
    const std::optional<QDate> fin = FechaDe2016(texto(FechaF));
    if (texto(FechaI).trimmed().isEmpty() || texto(FechaF).trimmed().isEmpty()) {
        Dialogos::Informacion(QStringLiteral("Falta informar las fechas de inicio/ final"));
        enfocar(FechaI);
        return;
    }
    // A date typed but never confirmed that is no day of the year is told like one confirmed.
    if (!inicio || !fin) {
        Dialogos::Informacion(QStringLiteral("La fecha es incorrecta. "));
        enfocar(inicio ? FechaF : FechaI);
        return;
    }
    if (texto(PorcentajeRec).trimmed().isEmpty())
        poner(PorcentajeRec, QStringLiteral("0"));
    const LoteGenerado tipos = lote(QStringLiteral("I"), QString());
    QVector<FilaDiaria> filas =
        RepartoDiario(*inicio, *fin, Fiestas, Porcentajes, importeDe(Importe_),
                      tipos.porcentajeIva, tipos.porcentajeRecargo,
                      fabricaSorteo_ ? fabricaSorteo_() : SorteoDiario());
    if (filas.isEmpty())
        return;
    // Should no day take back a cent the rounding of the quotas moved, the user is told.
    Importe suma;
    for (const FilaDiaria& f : filas)
        suma += f.total;
    if (suma != importeDe(Importe_))
        Dialogos::Informacion(
            QStringLiteral("Con un %1 % de I.V.A. y un %2 % de recargo los días "
                           "no llegan a sumar %3: los movimientos se proponen "
                           "por %4.")
                .arg(ImporteConMiles(tipos.porcentajeIva), ImporteConMiles(tipos.porcentajeRecargo),
                     ImporteConMiles(importeDe(Importe_)), ImporteConMiles(suma)));
    filas_ = std::move(filas);
    QVector<QStringList> tabla;
    for (const FilaDiaria& f : filas_)
        tabla.append({FormatearFecha(f.fecha, u"dd/mm/yyyy"), texto(Concepto),
                      FormatearImporte(f.base, u"#,##0.00"), FormatearImporte(f.iva, u"0.00"),
                      FormatearImporte(f.recargo, u"0.00"), FormatearImporte(f.total, u"#,##0.00")});
    mostrarFilas(tabla);
    if (DbGrid()->isEnabled())
        DbGrid()->setFocus();
}

void MovDiariosIng::grabar() {
    QVector<MovimientoGenerado> movs;
    for (const FilaDiaria& f : filas_)
        movs.append({f.fecha, f.total, f.base, f.iva, f.recargo, Importe(), texto(Descripcion),
                     texto(Nif)});
    if (grabarLote(lote(QStringLiteral("I"), codigoLista(ClaseMov, texto(ClaseMov))), movs,
                   QStringLiteral("Genera movimientos")))
        filas_.clear();
}

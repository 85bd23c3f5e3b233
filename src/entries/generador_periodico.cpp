#include "entries/generador_periodico.h"

#include "core/aplicacion_guardada.h"
#include "core/propiedades_control.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A day of the month is 1 to 31; a month shorter than the day takes its last day.
bool DiaDelMes(qint64 dia) {
    return dia >= 1 && dia <= 31;
}

void AvisarDia() {
    Dialogos::Informacion(QStringLiteral("El día ha de estar comprendido entre 1 y 31."));
}

const char* const kNombresMesPeriodico[12] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

} // namespace

MovPeriodicos::MovPeriodicos(QWidget* padre)
    : VentanaGenerador(Generador::Periodico, QStringLiteral("MovPeriodicos"),
                       QStringLiteral("Movimientos Periódicos"),
                       {QStringLiteral("&Salir"), QStringLiteral("G&rabar"), QStringLiteral("&Generar")},
                       {QStringLiteral("   Fecha     "), QStringLiteral("  Concepto"),
                        QStringLiteral("B. Imponible "), QStringLiteral("Cuota IVA "),
                        QStringLiteral("Cuota Rec."), QStringLiteral("   TOTAL       ")},
                       padre) {
    for (int i = 0; i < 2; ++i) {
        opciones_[i] = new QRadioButton(i == 0 ? QStringLiteral("INGRESO") : QStringLiteral("GASTO"), this);
        opciones_[i]->setObjectName(QStringLiteral("Op(%1)").arg(i));
        zonaPropia(0)->addWidget(opciones_[i], 0, i);
        opciones_[i]->installEventFilter(this);
        ConectarGuardado(opciones_[i], &QRadioButton::toggled, this, [this](bool activa) {
            if (activa)
                cambioDeLado();
        });
    }
    for (int m = 0; m < 12; ++m) {
        meses_[m] = new QCheckBox(QString::fromLatin1(kNombresMesPeriodico[m]), this);
        meses_[m]->setObjectName(QStringLiteral("ChMes(%1)").arg(m));
        zonaPropia(1)->addWidget(meses_[m], m / 6, m % 6);
    }
    zonaPropia(0)->setColumnStretch(2, 1);
}

// An option that gets the focus hides the lists; Enter on it goes to the concept.
bool MovPeriodicos::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == opciones_[0] || objeto == opciones_[1]) {
        if (evento->type() == QEvent::FocusIn) {
            LsCmp()->hide();
            List1()->hide();
        } else if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                enfocar(NumConcepto);
                return true;
            }
        }
    }
    return VentanaGenerador::eventFilter(objeto, evento);
}

bool MovPeriodicos::ladoIngreso() const {
    return !opciones_[1]->isChecked();
}

// The concept descriptions differ by side: a change of side empties the concept.
void MovPeriodicos::cambioDeLado() {
    poner(NumConcepto, QString());
    poner(Concepto, QString());
    List1()->hide();
}

void MovPeriodicos::defectos() {
    opciones_[0]->setChecked(true);
    cambioDeLado();
    poner(RegimenIva, QStringLiteral("General"));
    poner(ClaseMov, QStringLiteral("Resto Movimientos"));
}

void MovPeriodicos::resetear() {
    for (int i : {Nom, TipoActividad, DesActividad, NumConcepto, Concepto, Descripcion, Nif, NombreCliPro})
        poner(i, QString());
    PonerTag(Cmp(DesActividad), QString());
    for (int i : {TipoActividad, Dia, NumConcepto, Descripcion, Nif, Importe_, PorcentajeIva,
                  PorcentajeRec, Retencion})
        Cmp(i)->setEnabled(false);
    for (QRadioButton* o : opciones_)
        o->setEnabled(false);
    for (QCheckBox* m : meses_) {
        m->setChecked(false);
        m->setEnabled(false);
    }
    poner(Dia, QStringLiteral("0"));
    for (int i : {Importe_, PorcentajeIva, PorcentajeRec, Retencion})
        poner(i, QStringLiteral("0,00"));
    filas_.clear();
}

void MovPeriodicos::abrirTrasActividad() {
    for (int i : {Dia, NumConcepto, Descripcion, Nif, Importe_, PorcentajeIva, PorcentajeRec, Retencion})
        Cmp(i)->setEnabled(true);
    for (QRadioButton* o : opciones_)
        o->setEnabled(true);
    for (QCheckBox* m : meses_)
        m->setEnabled(true);
    CmOp(2)->setEnabled(true);
    opciones_[ladoIngreso() ? 0 : 1]->setFocus();
}

// Enter on the day takes only a day of the month.
bool MovPeriodicos::intro(int i) {
    if (i != Dia || DiaDelMes(EnteroDe(texto(Dia))))
        return false;
    AvisarDia();
    enfocar(Dia);
    Cmp(Dia)->selectAll();
    return true;
}

// Without a day nothing is generated, and nothing said; a day no month has is told.
bool MovPeriodicos::validar() {
    const qint64 dia = EnteroDe(texto(Dia));
    if (dia == 0)
        return false;
    if (!DiaDelMes(dia)) {
        AvisarDia();
        enfocar(Dia);
        return false;
    }
    return true;
}

// The side and the months ticked.
QStringList MovPeriodicos::datosPropios() const {
    QString meses;
    for (const QCheckBox* m : meses_)
        meses += m->isChecked() ? u'X' : u'-';
    return {ladoIngreso() ? QStringLiteral("I") : QStringLiteral("G"), meses};
}

void MovPeriodicos::generar() {
    std::array<bool, 12> marcados{};
    for (int m = 0; m < 12; ++m)
        marcados[m] = meses_[m]->isChecked();
    const LoteGenerado tipos = lote(ladoIngreso() ? QStringLiteral("I") : QStringLiteral("G"), QString());
    const Importe importe = importeDe(Importe_);
    filas_ = GenerarPeriodicos(int(EnteroDe(texto(Dia))), marcados, importe, importeDe(Retencion),
                               tipos.porcentajeIva, tipos.porcentajeRecargo);
    // The rounding of the quotas leaves some totals out of reach: the rows show the nearest one.
    if (!filas_.isEmpty() && filas_.first().total != importe)
        Dialogos::Informacion(QStringLiteral("Con un %1 % de I.V.A. y un %2 % de recargo ninguna base "
                                             "da un total de %3: los movimientos se proponen por %4.")
                                  .arg(ImporteConMiles(tipos.porcentajeIva),
                                       ImporteConMiles(tipos.porcentajeRecargo),
                                       ImporteConMiles(importe), ImporteConMiles(filas_.first().total)));
    QVector<QStringList> tabla;
    for (const FilaPeriodica& f : filas_)
        tabla.append({FormatearFecha(f.fecha, u"dd/mm/yyyy"), texto(Concepto),
                      FormatearImporte(f.base, u"#,##0.00"), FormatearImporte(f.iva, u"#,##0.00"),
                      FormatearImporte(f.recargo, u"#,##0.00"), FormatearImporte(f.total, u"#,##0.00")});
    mostrarFilas(tabla);
}

void MovPeriodicos::grabar() {
    QVector<MovimientoGenerado> movs;
    for (const FilaPeriodica& f : filas_)
        movs.append({f.fecha, f.total, f.base, f.iva, f.recargo, f.retencion, texto(Descripcion),
                     texto(Nif)});
    if (grabarLote(lote(ladoIngreso() ? QStringLiteral("I") : QStringLiteral("G"),
                        codigoLista(ClaseMov, texto(ClaseMov))),
                   movs, QStringLiteral("Genera movimientos periodicos")))
        filas_.clear();
}

#include "entries/disposicion_movimientos.h"

#include "core/aplicacion_guardada.h"
#include "maintenance/formato_campo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <initializer_list>

using namespace CampoMov;

namespace {

// Texts longer than this scroll inside their field.
constexpr int kCaracteresVisibles = 30;
// The least the taxpayer's name shows; its field takes the whole of its row.
constexpr int kCaracteresNombre = 60;
constexpr int kCamposPorLineaIva = 8;

QLabel* Rotulo(QWidget* ventana, int campo, QLineEdit* caja) {
    const char* texto = CamposMovimiento()[campo].etiqueta;
    if (!*texto)
        return nullptr;
    auto* rotulo = new QLabel(QString::fromUtf8(texto), ventana);
    rotulo->setBuddy(caja);
    return rotulo;
}

// A row of fields, each after its caption, left-aligned; a field that grows takes what the row
// has left.
QHBoxLayout* Fila(QWidget* ventana, const std::array<QLineEdit*, kCamposMov>& campos,
                  std::initializer_list<int> indices) {
    auto* fila = new QHBoxLayout;
    bool crece = false;
    for (int i : indices) {
        if (QLabel* rotulo = Rotulo(ventana, i, campos[i]))
            fila->addWidget(rotulo);
        fila->addWidget(campos[i]);
        fila->addSpacing(8);
        crece = crece || campos[i]->maximumWidth() == QWIDGETSIZE_MAX;
    }
    if (!crece)
        fila->addStretch();
    return fila;
}

QGroupBox* Seccion(QWidget* ventana, const char* titulo, QVBoxLayout*& dentro) {
    auto* caja = new QGroupBox(QString::fromUtf8(titulo), ventana);
    dentro = new QVBoxLayout(caja);
    dentro->setSpacing(4);
    return caja;
}

// The three VAT lines, each under its own row of column captions.
QGridLayout* LineasIva(QWidget* ventana, const std::array<QLineEdit*, kCamposMov>& campos) {
    auto* rejilla = new QGridLayout;
    rejilla->setVerticalSpacing(0);
    for (int linea = 0; linea < 3; ++linea) {
        for (int k = 0; k < kCamposPorLineaIva; ++k) {
            const int i = PorcentajeIva1 + linea * kCamposPorLineaIva + k;
            if (QLabel* rotulo = Rotulo(ventana, i, campos[i]))
                rejilla->addWidget(rotulo, 2 * linea, k);
            rejilla->addWidget(campos[i], 2 * linea + 1, k);
        }
        // A little room between one line and the captions of the next.
        rejilla->setRowMinimumHeight(2 * linea + 1,
                                     campos[PorcentajeIva1]->sizeHint().height() + 4);
    }
    rejilla->setColumnStretch(kCamposPorLineaIva, 1);
    return rejilla;
}

// The width of a field, from its format or its value list.
int AnchoCampoMov(int campo, const QLineEdit* caja) {
    const QFontMetrics letra = caja->fontMetrics();
    const DefinicionCampoMov& d = CamposMovimiento()[campo];
    const int relleno = 16;
    if (*d.lista) {
        const QStringList piezas = AsignaListaMov(QString::fromLatin1(d.lista)).split(u'|');
        int ancho = 0;
        for (qsizetype i = 0; i < piezas.size(); i += 2)
            ancho = std::max(ancho, letra.horizontalAdvance(piezas[i]));
        return ancho + relleno + 8;
    }
    const QString formato = QString::fromLatin1(d.formato);
    if (formato.startsWith(u'D')) {
        // The integer digits with their thousands points, the comma and the decimals.
        const int enteros = formato.mid(1, 2).toInt();
        const int decimales = formato.mid(3, 2).toInt();
        const QString muestra = QString(std::min(enteros, 7), u'0') + QStringLiteral("..,") +
                                QString(decimales, u'0');
        return letra.horizontalAdvance(muestra) + relleno;
    }
    if (formato.startsWith(u'F'))
        return letra.horizontalAdvance(QStringLiteral("00/00")) + relleno;
    if (campo == Nom)
        return letra.averageCharWidth() * kCaracteresNombre + relleno;
    const int caracteres =
        std::min(LongitudMaxima(formato).value_or(kCaracteresVisibles), kCaracteresVisibles);
    const int caracter =
        formato.startsWith(u'N') ? letra.horizontalAdvance(u'0') : letra.averageCharWidth();
    return std::max(caracter * caracteres + relleno, 32);
}

} // namespace

void DisponerCamposMov(QWidget* ventana, QBoxLayout* raiz,
                       const std::array<QLineEdit*, kCamposMov>& campos, QLabel* anoFactura) {
    for (int i = 0; i < kCamposMov; ++i)
        campos[i]->setFixedWidth(AnchoCampoMov(i, campos[i]));
    // The taxpayer's name takes the whole row and shows its beginning; the tooltip tells it in
    // full when even that is too short.
    QLineEdit* nombre = campos[Nom];
    nombre->setMinimumWidth(AnchoCampoMov(Nom, nombre));
    nombre->setMaximumWidth(QWIDGETSIZE_MAX);
    ConectarGuardado(nombre, &QLineEdit::textChanged, nombre, [nombre](const QString& texto) {
        nombre->setCursorPosition(0);
        nombre->setToolTip(texto);
    });

    QVBoxLayout* dentro = nullptr;
    raiz->addWidget(Seccion(ventana, "&Datos Identificativos", dentro));
    dentro->addLayout(Fila(ventana, campos, {Codigo, Nom}));
    dentro->addLayout(Fila(ventana, campos, {TipoActividad, DesActividad, FechaE}));

    auto* columnas = new QHBoxLayout;
    raiz->addLayout(columnas);
    auto* izquierda = new QVBoxLayout;
    auto* derecha = new QVBoxLayout;
    columnas->addLayout(izquierda);
    columnas->addLayout(derecha);

    izquierda->addWidget(Seccion(ventana, "&Movimiento", dentro));
    dentro->addLayout(Fila(ventana, campos, {TipoIG, RegimenIva}));
    dentro->addLayout(Fila(ventana, campos, {Fecha, NumConcepto, Concepto}));
    izquierda->addWidget(Seccion(ventana, "&Cliente / Proveedor", dentro));
    dentro->addLayout(Fila(ventana, campos, {Nif, Nombre}));
    dentro->addLayout(Fila(ventana, campos, {Nombre + 1, Nombre + 2, Nombre + 3}));
    dentro->addLayout(Fila(ventana, campos, {Nombre + 4, Nombre + 5, Nombre + 6, Nombre + 7}));
    dentro->addLayout(Fila(ventana, campos, {Nombre + 8, Provincia}));
    izquierda->addStretch();

    derecha->addWidget(Seccion(ventana, "&Factura", dentro));
    dentro->addLayout(Fila(ventana, campos, {Total, Retencion, ClaseMov}));
    QHBoxLayout* factura =
        Fila(ventana, campos, {FechaFactura, SerieFactura, NumeroFactura, NumeroRegistro});
    factura->insertWidget(factura->indexOf(campos[FechaFactura]) + 1, anoFactura);
    dentro->addLayout(factura);
    dentro->addLayout(Fila(ventana, campos, {Comentario}));
    dentro->addLayout(LineasIva(ventana, campos));
    derecha->addWidget(Seccion(ventana, "C&riterio de caja", dentro));
    dentro->addLayout(Fila(ventana, campos, {Metalico, FechaCobro, ImporteCobro}));
    dentro->addLayout(Fila(ventana, campos, {ClaveCaja, MedioCaja, CuentaCaja}));
    derecha->addStretch();
}

#include "maintenance/vista_general.h"

#include "core/aplicacion_guardada.h"
#include "core/bases_datos.h"
#include "core/propiedades_control.h"
#include "core/rutinas_office.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "maintenance/motor_mantenimiento.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/sql/funciones_sqlite.h"
#include "platform/error_sistema.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

const std::array<TablaVista, kTablasVista> kTablaVista = {{
    {"Socios", "Socios", true, 0},
    {"Modulos Empresariales", "Mód.Empresariales", true, 1},
    {"Modulos Agrarios", "Mód.Agrarios", true, 2},
    {"Actividades Directas", "Act. Directas", true, 3},
    {"Iva", "I.V.A.", true, 4},
    {"ClientesProveedores", "Clientes-Prov.", true, 5},
    {"Conceptos", "Conceptos", true, 6},
    {"Bienes Inversion", "Bienes Inversión", true, 7},
    // The non-resident data have no folder of their own: they are kept with the taxpayer.
    {"Datos 214", "No Residentes", true, -1},
    {"IGIC", "I.G.I.C.", true, 9},
    {"Representantes", "Representantes", true, 8},
    {"Perceptores190", "Perceptores 190", true, 10},
}};

namespace {

const QString kModuloVista = QStringLiteral("VistaGeneral");
constexpr int kColumnasFijas = 3;
const char* const kCabecerasFijas[kColumnasFijas] = {"Código", "NIF",
                                                      "Razón Social / Apellidos y Nombre"};
const char* const kCamposOrden[kColumnasFijas] = {"Codigo", "Nif", "Apellido1"};

QString CabeceraColumna(int columna) {
    return QString::fromUtf8(columna < kColumnasFijas
                                 ? kCabecerasFijas[columna]
                                 : kTablaVista[size_t(columna - kColumnasFijas)].cabecera);
}

QString TextoVista(const QVariant& valor) {
    return valor.isNull() ? QString() : valor.toString();
}

int CompararVista(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return SqlJet::CompararEs({x.constData(), size_t(x.size())}, {y.constData(), size_t(y.size())});
}

// The headers of the count columns are written upwards, so that twelve columns fit narrow.
class CabeceraVista : public QHeaderView {
public:
    explicit CabeceraVista(QWidget* padre) : QHeaderView(Qt::Horizontal, padre) {
        setSectionsClickable(true);
    }

    QSize sizeHint() const override {
        QSize tamano = QHeaderView::sizeHint();
        int alto = 0;
        for (const TablaVista& t : kTablaVista)
            alto = std::max(alto, fontMetrics().horizontalAdvance(QString::fromUtf8(t.cabecera)));
        tamano.setHeight(alto + 12);
        return tamano;
    }

protected:
    void paintSection(QPainter* pintor, const QRect& rect, int indice) const override {
        if (indice < kColumnasFijas) {
            QHeaderView::paintSection(pintor, rect, indice);
            return;
        }
        pintor->save();
        // The section's frame as the style draws it, without its text.
        QStyleOptionHeader opcion;
        initStyleOption(&opcion);
        opcion.rect = rect;
        opcion.section = indice;
        style()->drawControl(QStyle::CE_HeaderSection, &opcion, pintor, this);
        pintor->translate(rect.left() + rect.width() / 2 + fontMetrics().ascent() / 2,
                          rect.bottom() - 4);
        pintor->rotate(-90);
        pintor->drawText(0, 0, CabeceraColumna(indice));
        pintor->restore();
    }
};

} // namespace

QList<FilaVista> LeerVistaGeneral(int orden) {
    const int columna = orden >= 0 && orden < kColumnasFijas ? orden : 0;
    QList<FilaVista> filas;
    // The sort field comes from the fixed list above; no outside text reaches the statement.
    Recordset rs = DbGeneral.openRecordset(
        QStringLiteral("SELECT Codigo, Nif, Apellido1, Apellido2, Nombre FROM [Contribuyentes] "
                       "WHERE Apl1 = 1 ORDER BY %1, Codigo")
            .arg(QString::fromLatin1(kCamposOrden[columna])),
        TipoRecordset::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        FilaVista fila;
        fila.codigo = TextoVista(rs.value(0));
        fila.nif = TextoVista(rs.value(1));
        fila.nombre = TextoVista(rs.value(2)) + u' ' + TextoVista(rs.value(3)) + QStringLiteral(", ") +
                      TextoVista(rs.value(4));
        filas.append(fila);
    }
    rs.close();
    // The codes are keys compared without regard to case, as the database groups them.
    QHash<QString, int> posicion;
    for (int i = 0; i < filas.size(); ++i)
        posicion.insert(filas.at(i).codigo.toUpper(), i);
    for (size_t t = 0; t < kTablaVista.size(); ++t) {
        Recordset cuentas = DbDatos.openRecordset(
            QStringLiteral("SELECT Codigo, Count(Codigo) AS Tot FROM [%1] GROUP BY Codigo")
                .arg(QString::fromUtf8(kTablaVista[t].tabla)),
            TipoRecordset::Snapshot);
        for (; !cuentas.eof(); cuentas.moveNext()) {
            const auto it = posicion.constFind(TextoVista(cuentas.value(0)).toUpper());
            if (it != posicion.constEnd())
                filas[*it].cuentas[t] = cuentas.value(1).toLongLong();
        }
        cuentas.close();
    }
    return filas;
}

int BuscarFilaVista(const QList<FilaVista>& filas, int columna, const QString& valor) {
    for (int i = 0; i < filas.size(); ++i) {
        const FilaVista& f = filas.at(i);
        const QString& texto = columna == 1 ? f.nif : columna == 2 ? f.nombre : f.codigo;
        if (CompararVista(texto, valor) >= 0)
            return i;
    }
    return -1;
}

VistaGeneral::VistaGeneral(QObject* destino, QWidget* padre) : QDialog(padre), destino_(destino) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("VistaGeneral"));
    setWindowTitle(QStringLiteral("Vista General"));
    setModal(true);

    auto* titulo = new QLabel(QStringLiteral("• Vista general de todos los códigos de RUK"), this);
    titulo->setObjectName(QStringLiteral("lb0"));
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    imBuscar_ = new QToolButton(this);
    imBuscar_->setObjectName(QStringLiteral("ImBuscar"));
    imBuscar_->setText(QStringLiteral("Buscar"));
    imBuscar_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    imBuscar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    imBuscar_->setAutoRaise(true);
    imBuscar_->setFocusPolicy(Qt::NoFocus);
    imExcel_ = new QToolButton(this);
    imExcel_->setObjectName(QStringLiteral("ImExcel"));
    imExcel_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    imExcel_->setToolTip(QStringLiteral(" Exportar estos datos a Excel ... "));
    imExcel_->setAutoRaise(true);
    imExcel_->setFocusPolicy(Qt::NoFocus);

    modelo_ = new QStandardItemModel(0, kColumnasFijas + kTablasVista, this);
    for (int c = 0; c < modelo_->columnCount(); ++c)
        modelo_->setHeaderData(c, Qt::Horizontal, CabeceraColumna(c));
    dg_ = new QTableView(this);
    dg_->setObjectName(QStringLiteral("Dg"));
    dg_->setModel(modelo_);
    dg_->setHorizontalHeader(new CabeceraVista(dg_));
    dg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dg_->setSelectionMode(QAbstractItemView::SingleSelection);
    dg_->setSelectionBehavior(QAbstractItemView::SelectItems);
    dg_->verticalHeader()->hide();
    dg_->setColumnWidth(0, 80);
    dg_->setColumnWidth(1, 90);
    dg_->setColumnWidth(2, 260);
    for (int c = kColumnasFijas; c < modelo_->columnCount(); ++c)
        dg_->setColumnWidth(c, 34);
    dg_->installEventFilter(this);

    txDg_ = new QLabel(dg_->viewport());
    txDg_->setObjectName(QStringLiteral("TxDg"));
    txDg_->setAlignment(Qt::AlignCenter);
    txDg_->setStyleSheet(QStringLiteral("background-color: red; color: white;"));
    txDg_->setToolTip(QStringLiteral(" Ver los registros ... "));
    txDg_->setFocusPolicy(Qt::NoFocus);
    txDg_->setCursor(Qt::PointingHandCursor);
    txDg_->installEventFilter(this);
    txDg_->hide();

    for (int i = 0; i < 2; ++i) {
        lbMsg_[i] = new QLabel(this);
        lbMsg_[i]->setObjectName(QStringLiteral("LbMsg%1").arg(i));
    }

    auto* rejilla = new QGridLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(titulo);
    arriba->addStretch();
    arriba->addWidget(imBuscar_);
    arriba->addWidget(imExcel_);
    rejilla->addLayout(arriba, 0, 0);
    rejilla->addWidget(dg_, 1, 0);
    rejilla->addWidget(lbMsg_[0], 2, 0);
    rejilla->addWidget(lbMsg_[1], 3, 0);
    resize(900, 520);

    ConectarGuardado(dg_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     &VistaGeneral::celdaActual);
    ConectarGuardado(dg_, &QTableView::doubleClicked, this,
                     [this] { responder(QStringLiteral("0")); });
    ConectarGuardado(dg_->horizontalHeader(), &QHeaderView::sectionClicked, this,
                     &VistaGeneral::cabeceraPulsada);
    // A scroll by the user makes the first column current; any scroll moves the overlay.
    ConectarGuardado(dg_->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        if (filaActual() >= 0) dg_->setCurrentIndex(modelo_->index(filaActual(), 0));
    });
    ConectarGuardado(dg_->verticalScrollBar(), &QScrollBar::valueChanged, this,
                     &VistaGeneral::colocarTxDg);
    ConectarGuardado(dg_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                     &VistaGeneral::colocarTxDg);
    ConectarGuardado(imBuscar_, &QToolButton::clicked, this, &VistaGeneral::Buscar);
    ConectarGuardado(imExcel_, &QToolButton::clicked, this, &VistaGeneral::ExportarExcel);
    CentrarFormulario(this);
}

void VistaGeneral::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    orden_ = 0;
    cargar();
    situar(Tag(this));
    dg_->setFocus();
    PunteroPorDefecto();
}

void VistaGeneral::Ordenar(int columna) {
    orden_ = columna;
    cargar();
}

void VistaGeneral::cargar() {
    const QString cabecera = CabeceraColumna(orden_);
    setWindowTitle(QStringLiteral("Vista General (ordenado por ") + cabecera + u')');
    imBuscar_->setToolTip(QStringLiteral(" Buscar registro por  '") + cabecera +
                          QStringLiteral("' "));
    try {
        filas_ = LeerVistaGeneral(orden_);
    } catch (const ErrorSistema& e) {
        TratarError(kModuloVista, QStringLiteral("CargarDatos()"), e);
        filas_.clear();
    }
    modelo_->removeRows(0, modelo_->rowCount());
    modelo_->setRowCount(int(filas_.size()));
    for (int f = 0; f < filas_.size(); ++f) {
        const FilaVista& fila = filas_.at(f);
        modelo_->setItem(f, 0, new QStandardItem(fila.codigo));
        modelo_->setItem(f, 1, new QStandardItem(fila.nif));
        modelo_->setItem(f, 2, new QStandardItem(fila.nombre));
        for (int t = 0; t < kTablasVista; ++t) {
            const long n = fila.cuentas[size_t(t)];
            auto* celda = new QStandardItem(n > 0 ? QString::number(n) : QString());
            celda->setTextAlignment(Qt::AlignCenter);
            modelo_->setItem(f, kColumnasFijas + t, celda);
        }
    }
    if (!filas_.isEmpty())
        dg_->setCurrentIndex(modelo_->index(0, 0));
    celdaActual();
}

void VistaGeneral::situar(const QString& codigo) {
    if (codigo.isEmpty() || filas_.isEmpty())
        return;
    const int fila = BuscarFilaVista(filas_, 0, codigo);
    dg_->setCurrentIndex(modelo_->index(fila >= 0 ? fila : int(filas_.size()) - 1, 0));
}

int VistaGeneral::filaActual() const {
    return dg_->currentIndex().isValid() ? dg_->currentIndex().row() : -1;
}

int VistaGeneral::columnaActual() const {
    return dg_->currentIndex().isValid() ? dg_->currentIndex().column() : 0;
}

void VistaGeneral::celdaActual() {
    const int columna = columnaActual();
    const int fila = filaActual();
    if (columna < kColumnasFijas) {
        lbMsg_[0]->setText(QStringLiteral(" Return o Doble-Click para seleccionar el código"));
        lbMsg_[1]->setText(
            QStringLiteral(" Seleccione con el ratón la cabecera de esta columna para ordenarla."));
        txDg_->hide();
        return;
    }
    const TablaVista& tabla = kTablaVista[size_t(columna - kColumnasFijas)];
    const QString cabecera = QString::fromUtf8(tabla.cabecera);
    lbMsg_[0]->setText(QStringLiteral(" Return para ir a ") + cabecera);
    const QString cuenta = fila >= 0 ? modelo_->item(fila, columna)->text() : QString();
    if (cuenta.isEmpty() || !tabla.navegable) {
        lbMsg_[1]->clear();
        txDg_->hide();
        return;
    }
    lbMsg_[1]->setText(QStringLiteral(" Hay ") + cuenta + QStringLiteral(" registro(s) de ") +
                       cabecera + QStringLiteral(" (pulse F4 para verlos ...)"));
    txDg_->setText(cuenta);
    colocarTxDg();
    txDg_->show();
}

void VistaGeneral::colocarTxDg() {
    if (columnaActual() < kColumnasFijas || txDg_->text().isEmpty())
        return;
    const QRect celda = dg_->visualRect(dg_->currentIndex());
    txDg_->setGeometry(celda.adjusted(-1, -1, 0, 0));
}

bool VistaGeneral::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == txDg_ && evento->type() == QEvent::MouseButtonPress) {
        verRegistros();
        return true;
    }
    if (objeto == dg_ && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const Qt::KeyboardModifiers estado =
            tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        switch (tecla->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            responder(QStringLiteral("0"));
            return true;
        case Qt::Key_F4:
            verRegistros();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (estado == Qt::ControlModifier && !filas_.isEmpty()) {
                const int fila = tecla->key() == Qt::Key_Home ? 0 : int(filas_.size()) - 1;
                dg_->setCurrentIndex(modelo_->index(fila, columnaActual()));
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void VistaGeneral::responder(const QString& contador) {
    const int fila = filaActual();
    if (fila < 0)
        return;
    const int columna = columnaActual();
    QString carpeta = QStringLiteral("E");
    if (columna >= kColumnasFijas) {
        const int numero = kTablaVista[size_t(columna - kColumnasFijas)].carpeta;
        if (numero >= 0)
            carpeta = QString::number(numero);
    }
    respuesta_ = carpeta + u',' + filas_.at(fila).codigo + u',' + contador;
    if (destino_)
        PonerTag(destino_, respuesta_);
    accept();
}

void VistaGeneral::verRegistros() {
    const int columna = columnaActual();
    const int fila = filaActual();
    if (columna < kColumnasFijas || fila < 0)
        return;
    const TablaVista& tabla = kTablaVista[size_t(columna - kColumnasFijas)];
    if (!tabla.navegable || tabla.carpeta < 0)
        return;
    const QString clave = BrwCarpeta(tabla.carpeta, filas_.at(fila).codigo);
    PunteroPorDefecto();
    if (!clave.isEmpty())
        responder(clave);
}

void VistaGeneral::cabeceraPulsada(int columna) {
    if (columna < kColumnasFijas) {
        Ordenar(columna);
        return;
    }
    Dialogos::Informacion(QStringLiteral("No se permite ordenar por esta columna."));
}

void VistaGeneral::Buscar() {
    if (filas_.isEmpty())
        return;
    const std::optional<QString> valor = Dialogos::Actual().entrada(
        imBuscar_->toolTip() + QStringLiteral("\r\r\rIntroducir el valor a buscar:"),
        QStringLiteral("Buscar un registro ..."), QString());
    if (!valor || valor->trimmed().isEmpty())
        return;
    const int fila = BuscarFilaVista(filas_, orden_, *valor);
    dg_->setCurrentIndex(modelo_->index(fila >= 0 ? fila : int(filas_.size()) - 1, orden_));
}

QString VistaGeneral::ExportarExcel() {
    if (filas_.isEmpty())
        return QString();
    dg_->setCurrentIndex(modelo_->index(0, columnaActual()));
    const QString guardado = lbMsg_[0]->text();
    const QString libro = GridToExcel(*dg_, windowTitle(), QString(), lbMsg_[0]);
    lbMsg_[0]->setText(guardado);
    return libro;
}

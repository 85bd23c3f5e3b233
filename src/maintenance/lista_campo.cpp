#include "maintenance/lista_campo.h"

#include "core/aplicacion_guardada.h"
#include "core/campos_entrada.h"
#include "core/propiedades_control.h"
#include "core/rutinas_texto.h"
#include "core/ventana_mantenimiento.h"
#include "maintenance/formato_campo.h"
#include "platform/ui/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

constexpr int kMargen = 15;       // twips between the field and its list
constexpr int kAltoFila = 195;    // twips a row
constexpr int kBordeLista = 30;   // twips of the list's borders

QRect EnTwips(const QRect& pixeles) {
    return QRect(pixeles.x() * TwipsPorPixel, pixeles.y() * TwipsPorPixel,
                 pixeles.width() * TwipsPorPixel, pixeles.height() * TwipsPorPixel);
}

QLineEdit* CampoDeLista(const VentanaMantenimiento& ventana) {
    const QListWidget* lista = ventana.LsCmp();
    bool ok = false;
    const int indice = Tag(lista).toInt(&ok);
    return ok ? ventana.Cmp(indice) : nullptr;
}

class FiltroLista : public QObject {
public:
    FiltroLista(QListWidget* lista, VentanaMantenimiento& ventana)
        : QObject(lista), ventana_(ventana), vive_(ventana.vive()) {}

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress || !*vive_)
            return false;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        int codigo = tecla->key();
        TeclasLista(ventana_, codigo, tecla->modifiers());
        return codigo == 0;
    }

private:
    VentanaMantenimiento& ventana_;
    std::shared_ptr<const bool> vive_;
};

} // namespace

QRect PosicionLista(const QRect& campo, int anchoVentana, const ParteLista& parte) {
    const int arriba = campo.y() + campo.height() + kMargen;
    const int alto = parte.filas * kAltoFila + kBordeLista;
    if (!parte.ancho)
        return QRect(campo.x(), arriba, campo.width() + kMargen, alto);
    int izquierda = campo.x();
    if (izquierda + *parte.ancho >= anchoVentana)
        izquierda = campo.x() + campo.width() + kMargen - *parte.ancho;
    return QRect(izquierda, arriba, *parte.ancho, alto);
}

void MostrarLista(QListWidget* lista, QLineEdit* campo) {
    if (!lista || !campo)
        return;
    lista->hide();
    const ParteLista parte = ParteLista::Leer(ParteListaDe(Tag(campo)));
    if (!parte.hayLista)
        return;
    lista->clear();
    if (QWidget* ventana = lista->parentWidget()) {
        const QPoint origen = ventana->mapFromGlobal(campo->mapToGlobal(QPoint(0, 0)));
        const QRect posicion = PosicionLista(EnTwips(QRect(origen, campo->size())),
                                             ventana->width() * TwipsPorPixel, parte);
        lista->setGeometry(TwipsAPixeles(posicion));
    }
    const QStringList piezas = SepararTexto(parte.lista, u'|');
    for (qsizetype i = 0; i < piezas.size(); i += 2)
        lista->addItem(piezas[i]);
    const int fila = BuscarEnLista(lista, campo->text());
    lista->setCurrentRow(fila >= 0 ? fila : 0);
    PonerTag(lista, QString::number(IndiceControl(campo)));
    lista->show();
    lista->raise();
}

int BuscarEnLista(const QListWidget* lista, const QString& texto) {
    if (!lista)
        return -1;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->text() == texto)
            return i;
    }
    return -1;
}

void ElegirDeLista(VentanaMantenimiento& ventana) {
    QListWidget* lista = ventana.LsCmp();
    if (!lista)
        return;
    PonerTag(ventana.LbOp(1), QStringLiteral("*"));
    if (QLineEdit* campo = CampoDeLista(ventana)) {
        if (const QListWidgetItem* elegido = lista->currentItem())
            campo->setText(elegido->text());
        campo->setFocus(Qt::OtherFocusReason);
    }
    // Moved at once, not by a posted Tab: a key typed right after Enter belongs to the next
    // field, and the list field would drop it.
    MoverFoco(true);
}

void TeclasLista(VentanaMantenimiento& ventana, int& tecla, Qt::KeyboardModifiers) {
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        tecla = 0;
        ElegirDeLista(ventana);
        break;
    case Qt::Key_Escape:
        tecla = 0;
        if (QLineEdit* campo = CampoDeLista(ventana))
            campo->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

void ConectarLista(VentanaMantenimiento& ventana) {
    QListWidget* lista = ventana.LsCmp();
    if (!lista)
        return;
    lista->installEventFilter(new FiltroLista(lista, ventana));
    ConectarGuardado(lista, &QListWidget::itemDoubleClicked, lista,
                     [&ventana] { ElegirDeLista(ventana); });
}

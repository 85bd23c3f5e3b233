#include "maintenance/formulario_mnt.h"

#include "core/globales.h"
#include "core/imagenes_botones.h"
#include "core/rutinas_ventanas.h"
#include "maintenance/ventana_registro.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <array>

namespace {

constexpr std::array<const char*, 13> kTitulosCarpeta = {
    "Socios",
    "Mód. Empresariales",
    "Módulos Agrarios",
    "Actividades Directas",
    "I.V.A.",
    "Clientes-Proveedores",
    "Conceptos",
    "Bienes de Inversión",
    "Representantes",
    "I.G.I.C.",
    "Perceptores 190",
    "F a v o r i t o s",
    "A v i s o s",
};

QString Color(quint32 bgr) {
    return ColorDesdeBgr(bgr).name();
}

void PonerColorTexto(QWidget* w, quint32 bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ColorDesdeBgr(bgr));
    p.setColor(QPalette::Text, ColorDesdeBgr(bgr));
    w->setPalette(p);
}

// A picture button: its picture over the bottom strip, 620 twips above the bottom of the surface
// it lies on (the window's inside, or what scrolls inside a window larger than the screen), and
// the click label over it.
void ColocarBoton(QLabel* imagen, QLabel* etiqueta, const QPixmap& dibujo) {
    if (!imagen || !imagen->parentWidget())
        return;
    imagen->move(imagen->x(), imagen->parentWidget()->height() - TwipsAPixeles(620));
    imagen->setPixmap(dibujo);
    imagen->resize(TwipsAPixeles(570), TwipsAPixeles(570));
    CubrirBoton(etiqueta, imagen);
}

} // namespace

QString TituloCarpeta(int indice) {
    return indice >= 0 && indice < int(kTitulosCarpeta.size())
               ? QString::fromUtf8(kTitulosCarpeta[indice])
               : QString();
}

void IniFormularioMnt(VentanaRegistro& ventana) {
    QWidget* w = ventana.formulario();
    if (QLabel* ayuda = ventana.LbAyuda()) {
        ayuda->setText(QString());
        ayuda->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
        PonerColorTexto(ayuda, ColorMnt::GrisOscuro);
        if (auto* info = qobject_cast<QLabel*>(ventana.ImInfo())) {
            info->hide();
            info->setPixmap(ImagenInfo());
            info->adjustSize();
            info->move(ayuda->x(), ayuda->y() - TwipsAPixeles(50));
        }
    }
    // The firm's name is painted by the window, in orange.
    if (w) {
        w->setProperty("ColorFirma", ColorDesdeBgr(ColorMnt::Naranja));
        w->setProperty("NombreFirma", NombreUsuario);
    }
    for (int i = 0; i <= 12; ++i)
        if (QLabel* pestana = ventana.LbMnt(i)) {
            pestana->setToolTip(QString());
            pestana->setText(TituloCarpeta(i));
        }
    CargarBotonera(ventana);
    if (QLabel* vub = ventana.LbVub())
        vub->hide();
    if (QLabel* cod = ventana.LbCod()) {
        cod->setFont(QFont(QStringLiteral("Arial"), 10));
        cod->setStyleSheet(u"color: black; background-color: " + Color(ColorMnt::Naranja) + u';');
        if (QFrame* caja = ventana.ShCod()) {
            caja->setGeometry(cod->x() + TwipsAPixeles(100), cod->y() - TwipsAPixeles(60),
                              cod->width() - TwipsAPixeles(200),
                              cod->height() + TwipsAPixeles(120));
            caja->setStyleSheet(u"background-color: " + Color(ColorMnt::NaranjaClaro) +
                                u"; border: 1px solid " + Color(ColorMnt::Crema) + u';');
            caja->lower();
        }
    }
    if (QListWidget* lista = ventana.LsCmp())
        PonerColorTexto(lista, ColorMnt::AzulPizarra);
    if (QWidget* marco = ventana.ShCmp())
        marco->setStyleSheet(u"border: 1px solid " + Color(ColorMnt::Naranja) +
                             u"; background: transparent;");
    if (w)
        CentrarFormulario(w);
}

void CargarBotonera(VentanaRegistro& ventana) {
    for (int i = 0; i <= 4; ++i)
        ColocarBoton(ventana.ImMov(i), ventana.LbMov(i), ImagenMov(i));
    for (int i = 0; i <= 6; ++i)
        ColocarBoton(ventana.ImOp(i), ventana.LbOp(i), ImagenOp(i));
}

void HabilitarBotones(VentanaRegistro& ventana, bool activar) {
    for (int i = 0; i <= 14; ++i)
        if (QLabel* pestana = ventana.LbMnt(i))
            pestana->setEnabled(activar);
    for (int i = 0; i <= 4; ++i)
        if (QLabel* mov = ventana.LbMov(i))
            mov->setEnabled(activar);
    for (int i : {1, 2, 4, 6, 5})
        if (QLabel* op = ventana.LbOp(i))
            op->setEnabled(activar);
    if (QLabel* nuevo = ventana.LbOp(3))
        nuevo->setEnabled(true);
    if (activar) {
        CargarBotonera(ventana);
        return;
    }
    for (int i = 0; i <= 4; ++i)
        if (QLabel* imagen = ventana.ImMov(i))
            imagen->setPixmap(ImagenDesactivo());
    for (int i : {1, 2, 6, 4, 5})
        if (QLabel* imagen = ventana.ImOp(i))
            imagen->setPixmap(ImagenDesactivo());
}

void HabilitarCampos(VentanaRegistro& ventana, bool activar) {
    if (QListWidget* lista = ventana.LsCmp(); lista && !activar)
        lista->hide();
    for (int i = 0; i <= VentanaCampos::kUltimoCampo; ++i)
        if (QLineEdit* campo = ventana.Cmp(i))
            campo->setEnabled(activar);
    for (int i = 1; i <= 5; ++i)
        if (QCheckBox* ch = ventana.ChInterviene(i)) {
            ch->setEnabled(activar);
            if (!activar)
                ch->setChecked(false);
        }
}

void PintarPestana(VentanaRegistro& ventana, int indice, quint32 texto, quint32 relleno,
                   quint32 borde) {
    if (QLabel* pestana = ventana.LbMnt(indice))
        PonerColorTexto(pestana, texto);
    if (QFrame* forma = ventana.Carpeta(indice))
        forma->setStyleSheet(u"background-color: " + Color(relleno) + u"; border: 1px solid " +
                             Color(borde) + u';');
}

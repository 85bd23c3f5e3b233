#include "core/campos_mantenimiento.h"

#include "core/campos_entrada.h"
#include "core/herramientas_campo.h"
#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"
#include "core/ventana_mantenimiento.h"
#include "platform/ui/dialogos.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

constexpr Qt::KeyboardModifiers kModificadores =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

bool RegistroLimpio(const VentanaMantenimiento& ventana) {
    return Tag(ventana.LbOp(1)).isEmpty();
}

// The frame sits one pixel (15 twips) outside the field on every side.
void Enmarcar(QWidget* marco, const QLineEdit* campo) {
    if (!marco || !marco->parentWidget())
        return;
    const QPoint origen = marco->parentWidget()->mapFromGlobal(campo->mapToGlobal(QPoint(0, 0)));
    marco->setGeometry(QRect(origen, campo->size()).adjusted(-1, -1, 1, 1));
    marco->show();
    marco->raise();
}

} // namespace

void EntrarCampo(VentanaMantenimiento& ventana, int indice) {
    if (SaltoAutomatico(ventana.nombre(), indice))
        return;
    QLineEdit* campo = ventana.Cmp(indice);
    if (!campo)
        return;
    ventana.formatearCampo(campo, false);
    SeleccionarTexto(campo);
    ventana.mostrarLista(campo);
    if (QLabel* ayuda = ventana.LbAyuda())
        ayuda->setText(ventana.textoAyuda(QString::number(indice)));
    PonerTag(ventana.LbMov(0), QString::number(indice));
    if (RegistroLimpio(ventana))
        PonerTag(ventana.LbOp(0), campo->text());
    Enmarcar(ventana.ShCmp(), campo);
}

void CampoTecleado(VentanaMantenimiento& ventana, int indice) {
    const QLineEdit* campo = ventana.Cmp(indice);
    if (campo && RegistroLimpio(ventana) && campo->text() != Tag(ventana.LbOp(0)))
        PonerTag(ventana.LbOp(1), QStringLiteral("*"));
}

void SalirCampo(VentanaMantenimiento& ventana, int indice) {
    QLineEdit* campo = ventana.Cmp(indice);
    if (!campo)
        return;
    if (RechazarNumero(campo))
        return;
    if (RegistroLimpio(ventana) && campo->text() != Tag(ventana.LbOp(0)))
        PonerTag(ventana.LbOp(1), QStringLiteral("*"));
    ventana.formatearCampo(campo, true);
    if (QWidget* marco = ventana.ShCmp())
        marco->hide();
}

void TeclasCampoMnt(VentanaMantenimiento& ventana, int indice, int& tecla,
                    Qt::KeyboardModifiers estado) {
    switch (tecla) {
    case 0:
        return;
    case Qt::Key_Down:
        if (QListWidget* lista = ventana.LsCmp(); lista && lista->isVisible()) {
            lista->setFocus();
            tecla = 0;
            return;
        }
        break;
    case Qt::Key_F4:
        if (QLineEdit* campo = ventana.Cmp(indice)) {
            const QString formato = Tag(campo);
            const QChar letra = formato.isEmpty() ? QChar() : formato.front();
            if (letra == u'N' || letra == u'n')
                CalculadoraCampo(campo, false);
            else if (letra == u'D' || letra == u'S')
                CalculadoraCampo(campo, true);
        }
        break;
    case Qt::Key_Escape:
        if (!(estado & kModificadores)) {
            tecla = 0;
            // An open value list is closed alone; the next Esc leaves.
            if (QListWidget* lista = ventana.LsCmp(); lista && lista->isVisible()) {
                lista->hide();
                return;
            }
            if (!GrabarAntesDeSalir(ventana))
                ventana.descargar();
            return;
        }
        break;
    default:
        break;
    }
    TeclasNavegacion(tecla, estado, ventana.Cmp(indice));
}

bool GrabarAntesDeSalir(VentanaMantenimiento& ventana) {
    PunteroPorDefecto();
    if (!ventana.hayRegistros() || Tag(ventana.LbOp(1)) != u"*")
        return false;
    switch (Dialogos::Mensaje(QStringLiteral("¿ Grabar antes de Salir ?"),
                              Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta,
                              QStringLiteral("Salir"))) {
    case Dialogos::Respuesta::Si:
        return !ventana.regGrabar();
    case Dialogos::Respuesta::No:
        return false;
    default:
        return true;
    }
}

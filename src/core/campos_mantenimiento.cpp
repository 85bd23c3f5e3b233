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

// Each field keeps, for the record shown, the text it showed when the record was presented or
// saved, the text it had when it was entered, and whether it differs from the record.
constexpr char kTextoRegistro[] = "TextoRegistro";
constexpr char kTextoEntrada[] = "TextoEntrada";
constexpr char kCambiadoEntrada[] = "CambiadoEntrada";
constexpr char kCambiado[] = "CambiadoRegistro";
// On the mark: "*" set by the fields alone (true) or by something that is no field (a dialog, a
// new record), which only a save or another record clears.
constexpr char kMarcaDeCampos[] = "MarcaDeCampos";

// The mark from the fields: "*" while one of them differs from the record, empty when every one
// is back as the record has it. A mark that is not the fields' stays.
void MarcarSegunCampos(VentanaMantenimiento& ventana) {
    QLabel* marca = ventana.LbOp(1);
    if (!marca)
        return;
    if (Tag(marca) == u"*" && !marca->property(kMarcaDeCampos).toBool())
        return;
    bool cambiado = false;
    for (int i = 0; i <= VentanaCampos::kUltimoCampo && !cambiado; ++i)
        if (const QLineEdit* campo = ventana.Cmp(i))
            cambiado = campo->property(kCambiado).toBool();
    PonerTag(marca, cambiado ? QStringLiteral("*") : QString());
    marca->setProperty(kMarcaDeCampos, cambiado);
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
    campo->setProperty(kTextoEntrada, campo->text());
    campo->setProperty(kCambiadoEntrada, campo->property(kCambiado).toBool());
    Enmarcar(ventana.ShCmp(), campo);
}

void CampoTecleado(VentanaMantenimiento& ventana, int indice) {
    QLineEdit* campo = ventana.Cmp(indice);
    if (!campo)
        return;
    // A key changes the record from that key on; a text put back as it was on entry is as it
    // was then.
    const QVariant entrada = campo->property(kTextoEntrada);
    const bool distinto = entrada.isValid() ? campo->text() != entrada.toString()
                                            : campo->text() != Tag(ventana.LbOp(0));
    campo->setProperty(kCambiado, distinto || campo->property(kCambiadoEntrada).toBool());
    MarcarSegunCampos(ventana);
}

void CampoEscrito(VentanaMantenimiento& ventana, int indice) {
    QLineEdit* campo = ventana.Cmp(indice);
    if (!campo)
        return;
    const QVariant registro = campo->property(kTextoRegistro);
    campo->setProperty(kCambiado, !registro.isValid() || campo->text() != registro.toString());
    // Its leave compares what the user types after it with this value.
    campo->setProperty(kCambiadoEntrada, campo->property(kCambiado));
    MarcarSegunCampos(ventana);
}

void SalirCampo(VentanaMantenimiento& ventana, int indice) {
    QLineEdit* campo = ventana.Cmp(indice);
    if (!campo)
        return;
    if (RechazarNumero(campo))
        return;
    const QVariant entrada = campo->property(kTextoEntrada);
    const bool tecleado = entrada.isValid() ? campo->text() != entrada.toString()
                                            : campo->text() != Tag(ventana.LbOp(0));
    ventana.formatearCampo(campo, true);
    // What was typed is compared, as the field shows it, with the record: a postal code retyped
    // the same is no change.
    const QVariant registro = campo->property(kTextoRegistro);
    if (tecleado)
        campo->setProperty(kCambiado, !registro.isValid() || campo->text() != registro.toString());
    MarcarSegunCampos(ventana);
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
            const QString antes = campo->text();
            if (letra == u'N' || letra == u'n')
                CalculadoraCampo(campo, false);
            else if (letra == u'D' || letra == u'S')
                CalculadoraCampo(campo, true);
            // The calculator's result is the user's change of the box, however the card is left.
            if (campo->text() != antes)
                CampoEscrito(ventana, indice);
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

void CampoConFocoAlGrabar(VentanaMantenimiento& ventana) {
    for (int i = 0; i <= VentanaCampos::kUltimoCampo; ++i) {
        QLineEdit* campo = ventana.Cmp(i);
        if (!campo || !campo->hasFocus())
            continue;
        const QVariant entrada = campo->property(kTextoEntrada);
        if (entrada.isValid() && campo->text() != entrada.toString())
            campo->setProperty(kCambiado, true);
        MarcarSegunCampos(ventana);
        return;
    }
}

void RecordarRegistroEnCampos(VentanaMantenimiento& ventana) {
    for (int i = 0; i <= VentanaCampos::kUltimoCampo; ++i) {
        if (QLineEdit* campo = ventana.Cmp(i)) {
            campo->setProperty(kTextoRegistro, campo->text());
            campo->setProperty(kTextoEntrada, campo->text());
            campo->setProperty(kCambiadoEntrada, false);
            campo->setProperty(kCambiado, false);
        }
    }
    if (QLabel* marca = ventana.LbOp(1))
        marca->setProperty(kMarcaDeCampos, false);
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

#include "platform/ui/dialogos_qt.h"

#include "platform/ui/estilo_mensaje.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/respuesta_por_letra.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpacerItem>

namespace Dialogos {

namespace {

// The hourglass a caller left on would say the program is busy while it waits for the user.
class PunteroNormal {
public:
    PunteroNormal() : cambiado_(QGuiApplication::overrideCursor() != nullptr) {
        if (cambiado_)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~PunteroNormal() {
        if (cambiado_)
            QGuiApplication::restoreOverrideCursor();
    }
    PunteroNormal(const PunteroNormal&) = delete;
    PunteroNormal& operator=(const PunteroNormal&) = delete;

private:
    bool cambiado_;
};

QString TituloOAplicacion(const QString& titulo) {
    return titulo.isEmpty() ? QGuiApplication::applicationDisplayName() : titulo;
}

QString TextoBoton(Respuesta respuesta) {
    switch (respuesta) {
    case Respuesta::Aceptar:
        return QStringLiteral("Aceptar");
    case Respuesta::Cancelar:
        return QStringLiteral("Cancelar");
    case Respuesta::Anular:
        return QStringLiteral("&Anular");
    case Respuesta::Reintentar:
        return QStringLiteral("&Reintentar");
    case Respuesta::Ignorar:
        return QStringLiteral("&Omitir");
    case Respuesta::Si:
        return QStringLiteral("&Sí");
    case Respuesta::No:
        return QStringLiteral("&No");
    }
    return {};
}

// The roles place the buttons in the order the desktop is used to.
QMessageBox::ButtonRole Papel(Respuesta respuesta) {
    switch (respuesta) {
    case Respuesta::Cancelar:
    case Respuesta::Anular:
        return QMessageBox::RejectRole;
    case Respuesta::Si:
        return QMessageBox::YesRole;
    case Respuesta::No:
        return QMessageBox::NoRole;
    case Respuesta::Aceptar:
    case Respuesta::Reintentar:
    case Respuesta::Ignorar:
        break;
    }
    return QMessageBox::AcceptRole;
}

QMessageBox::Icon IconoQt(int icono) {
    switch (icono) {
    case Icono::Critico:
        return QMessageBox::Critical;
    case Icono::Pregunta:
        return QMessageBox::Question;
    case Icono::Exclamacion:
        return QMessageBox::Warning;
    case Icono::Informacion:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

std::optional<QString> NadaSiVacio(const QString& texto) {
    if (texto.isEmpty())
        return std::nullopt;
    return texto;
}

// A message box whose buttons answer by their letter, at once.
class CajaMensaje : public QMessageBox {
public:
    explicit CajaMensaje(QWidget* padre) : QMessageBox(padre), letras_(new RespuestaPorLetra(this)) {}

    QPushButton* anadirBoton(const QString& texto, ButtonRole papel) {
        QPushButton* boton = addButton(texto, papel);
        letras_->anadir(boton);
        return boton;
    }

private:
    RespuestaPorLetra* letras_;
};

QWidget* Padre() {
    return QApplication::activeWindow();
}

// The program's messages join their lines with CR, CR LF or LF; a plain-text box breaks only at
// LF, so each of them becomes one.
QString Lineas(QString texto) {
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}

} // namespace

Respuesta DialogosQt::mensaje(const QString& texto, int estilo, const QString& titulo) {
    const EstiloMensaje forma = DescomponerEstilo(estilo);
    CajaMensaje caja(Padre());
    caja.setWindowTitle(TituloOAplicacion(titulo));
    // Messages carry file names and typed text: never read them as markup.
    caja.setTextFormat(Qt::PlainText);
    caja.setText(Lineas(texto));
    caja.setIcon(IconoQt(forma.icono));
    // A short text would leave the box narrower than its title.
    if (auto* rejilla = qobject_cast<QGridLayout*>(caja.layout()))
        rejilla->addItem(new QSpacerItem(Pantalla::AnchoTitulo(caja.windowTitle()), 0,
                                         QSizePolicy::Minimum, QSizePolicy::Fixed),
                         rejilla->rowCount(), 0, 1, rejilla->columnCount());
    QHash<const QAbstractButton*, Respuesta> respuestas;
    for (const Respuesta respuesta : forma.botones) {
        QPushButton* boton = caja.anadirBoton(TextoBoton(respuesta), Papel(respuesta));
        respuestas.insert(boton, respuesta);
        if (respuesta == forma.defecto)
            caja.setDefaultButton(boton);
        if (respuesta == forma.escape)
            caja.setEscapeButton(boton);
    }
    const PunteroNormal puntero;
    caja.exec();
    return respuestas.value(caja.clickedButton(), forma.escape);
}

std::optional<QString> DialogosQt::entrada(const QString& pregunta, const QString& titulo,
                                           const QString& porDefecto) {
    QInputDialog dialogo(Padre());
    dialogo.setWindowTitle(TituloOAplicacion(titulo));
    dialogo.setLabelText(Lineas(pregunta));
    dialogo.setTextValue(porDefecto);
    dialogo.setOkButtonText(QStringLiteral("Aceptar"));
    dialogo.setCancelButtonText(QStringLiteral("Cancelar"));
    const PunteroNormal puntero;
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.textValue();
}

std::optional<QString> DialogosQt::abrirFichero(const QString& titulo, const QString& directorio,
                                                const QString& filtros) {
    const PunteroNormal puntero;
    return NadaSiVacio(QFileDialog::getOpenFileName(Padre(), titulo, directorio, filtros));
}

std::optional<FicheroElegido> DialogosQt::guardarFichero(const QString& titulo,
                                                         const QString& ruta,
                                                         const QString& filtros) {
    const PunteroNormal puntero;
    QString filtro;
    const QString elegida = QFileDialog::getSaveFileName(Padre(), titulo, ruta, filtros, &filtro);
    if (elegida.isEmpty()) return std::nullopt;
    return FicheroElegido{elegida, filtro};
}

std::optional<QString> DialogosQt::elegirDirectorio(const QString& titulo,
                                                    const QString& directorio) {
    const PunteroNormal puntero;
    QString elegido = QFileDialog::getExistingDirectory(Padre(), titulo, directorio);
    if (elegido.isEmpty())
        return std::nullopt;
    if (!elegido.endsWith(u'/'))
        elegido += u'/';
    return elegido;
}

std::optional<QString> DialogosQt::elegirImpresora(const QString& titulo) {
    QPrinter impresora;
    QPrintDialog dialogo(&impresora, Padre());
    if (!titulo.isEmpty())
        dialogo.setWindowTitle(titulo);
    // Only a printer is chosen here; a print to a file is chosen in the print dialog.
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, false);
    const PunteroNormal puntero;
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return NadaSiVacio(impresora.printerName());
}

bool DialogosQt::dialogoImprimir(QPrinter& impresora, const QString& titulo, int paginas) {
    QPrintDialog dialogo(&impresora, Padre());
    if (!titulo.isEmpty()) dialogo.setWindowTitle(titulo);
    dialogo.setMinMax(paginas > 0 ? 1 : 0, paginas);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, paginas > 0);
    // Qt's own "print to file (PDF)", so that a PDF needs no PDF printer of the system.
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    const PunteroNormal puntero;
    return dialogo.exec() == QDialog::Accepted;
}

QList<Impresora> DialogosQt::impresoras() {
    QList<Impresora> lista;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        lista += Impresora{info.printerName(), info.makeAndModel(), info.isDefault()};
    return lista;
}

} // namespace Dialogos

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

// The one service through which the program asks the user anything: message boxes, questions,
// the input box, and the file, directory and printer dialogs. The program uses the interactive
// implementation; tests install a scripted one that answers from a list and records what was
// shown.
namespace Dialogos {

// Buttons, icon and default button of a message box, added together as the program writes them
// (Botones::SiNo + Icono::Pregunta + Defecto::Segundo).
namespace Botones {
inline constexpr int Aceptar = 0;
inline constexpr int AceptarCancelar = 1;
inline constexpr int AnularReintentarIgnorar = 2;
inline constexpr int SiNoCancelar = 3;
inline constexpr int SiNo = 4;
inline constexpr int ReintentarCancelar = 5;
} // namespace Botones
namespace Icono {
inline constexpr int Ninguno = 0;
inline constexpr int Critico = 16;
inline constexpr int Pregunta = 32;
inline constexpr int Exclamacion = 48;
inline constexpr int Informacion = 64;
} // namespace Icono
namespace Defecto {
inline constexpr int Primero = 0;
inline constexpr int Segundo = 256;
inline constexpr int Tercero = 512;
} // namespace Defecto

// The button the user pressed. Closing a box that has a Cancel button answers Cancelar; closing
// one with only Aceptar answers Aceptar.
enum class Respuesta { Aceptar = 1, Cancelar = 2, Anular = 3, Reintentar = 4, Ignorar = 5, Si = 6, No = 7 };

// A name chosen in the save dialog and the filter the dialog showed when it was chosen, one of
// those offered as given (empty when the dialog tells none).
struct FicheroElegido {
    QString ruta;
    QString filtro;
};

struct Impresora {
    QString nombre;
    QString controlador; // driver, or make and model where the system gives no driver name
    bool predeterminada = false;
};

class Servicio {
public:
    virtual ~Servicio() = default;

    // A message box. estilo is buttons + icon + default button.
    virtual Respuesta mensaje(const QString& texto, int estilo, const QString& titulo) = 0;
    // The input box: the typed text, or nothing when cancelled.
    virtual std::optional<QString> entrada(const QString& pregunta, const QString& titulo,
                                           const QString& porDefecto) = 0;
    // File dialogs: filtros as "Textos (*.txt);;Todos (*)". Nothing when cancelled.
    virtual std::optional<QString> abrirFichero(const QString& titulo, const QString& directorio,
                                                const QString& filtros) = 0;
    virtual std::optional<FicheroElegido> guardarFichero(const QString& titulo, const QString& ruta,
                                                         const QString& filtros) = 0;
    // A directory, ending in "/". Nothing when cancelled.
    virtual std::optional<QString> elegirDirectorio(const QString& titulo,
                                                    const QString& directorio) = 0;
    // The printer dialog: the chosen printer's name, nothing when cancelled.
    virtual std::optional<QString> elegirImpresora(const QString& titulo) = 0;
    // The print dialog before printing to impresora: printer, copies and the range of pages 1 to
    // paginas, or a PDF file (PdfFormat and its output file name), set on impresora. False when
    // cancelled: nothing is to be printed.
    virtual bool dialogoImprimir(QPrinter& impresora, const QString& titulo, int paginas) = 0;
    // The installed printers, the system's default marked.
    virtual QList<Impresora> impresoras() = 0;
};

// The service in use: the interactive one unless a test installed another.
Servicio& Actual();
// Installs a service (not owned); nullptr goes back to the interactive one.
void Instalar(Servicio* servicio);
// The installed service, nullptr for the interactive one.
Servicio* Instalado();

// Shorthands over Actual().
inline Respuesta Mensaje(const QString& texto, int estilo = Botones::Aceptar,
                         const QString& titulo = QString()) {
    return Actual().mensaje(texto, estilo, titulo);
}
// The usual notice: information icon, title "Información".
Respuesta Informacion(const QString& texto);

} // namespace Dialogos

#pragma once

#include "platform/ui/dialogos.h"

#include <QList>
#include <QString>
#include <deque>

namespace Dialogos {

// What a scripted line can require of a box besides its text; what is not given is not checked.
struct CajaEsperada {
    std::optional<QString> titulo = std::nullopt;
    std::optional<int> estilo = std::nullopt; // buttons + icon + default button, message boxes only
};

// A dialog service for tests: answers from a script, in order, and records everything shown.
// Installs itself while it lives and puts the previous service back when it goes.
//
//   Guion guion;
//   guion.responder(Respuesta::Si, "¿Desea repararla ahora?",   // the next box shows that text,
//                   {.titulo = "Reparar", .estilo = Botones::SiNo + Icono::Pregunta}); // title, style
//   guion.responderTexto("C:/datos/");                    // the next input, file or directory
//   ... run the code ...
//   EXPECT_TRUE(guion.agotado());
//   EXPECT_TRUE(guion.textos().join(u'\n').contains("bloqueado"));
//
// The save dialog answers the filter a line gives (responderFichero); a text line answers the
// filter the name's extension matches, else the first offered, as a user who picks the format of
// the name he types.
//
// The print dialog takes a text line too: the printer's name, or the path of a ".pdf" file, the
// dialog's print to a file, so that a test can read back what was printed. impresoras() answers
// one printer, the default, until ponerImpresoras() says otherwise; ponerImpresoras({}) is a
// machine without printers.
//
// A box with only Aceptar needs no script line: it is answered Aceptar and recorded (it takes the
// next line only when that line names its text). Any other box, input or dialog without a
// scripted answer is answered as cancelled (Cancelar, No for Yes/No boxes, Anular for
// Anular/Reintentar/Ignorar, nothing for inputs and dialogs) and recorded in sinGuion(), which
// tests check. A scripted answer whose expected text, title or style is not the box shown, that
// is not one of its buttons, or that is of the wrong kind is recorded in desajustes().
//
// The expected text is the whole text shown: the message, the input box's question, a dialog's
// title. An empty one checks nothing. The ...Parte forms match a part of it, for a text that
// carries what the test cannot know (a temporary path, today's date).
class Guion : public Servicio {
public:
    enum class Tipo {
        Mensaje,
        Entrada,
        AbrirFichero,
        GuardarFichero,
        Directorio,
        Impresora,
        Imprimir
    };

    struct Mostrado {
        Tipo tipo;
        QString texto; // the message or question; the proposed path of a file or directory
        QString titulo;
        int estilo = 0;
    };

    Guion();
    ~Guion() override;
    Guion(const Guion&) = delete;
    Guion& operator=(const Guion&) = delete;

    using Caja = CajaEsperada;

    // The next message box gets this answer; when mostrado is given, the box shows that text.
    Guion& responder(Respuesta respuesta, const QString& mostrado = QString(), Caja caja = {});
    Guion& responderParte(Respuesta respuesta, const QString& parte, Caja caja = {});
    // The next input box or file, directory or printer dialog gets this text.
    Guion& responderTexto(const QString& texto, const QString& mostrado = QString(),
                          Caja caja = {});
    Guion& responderTextoParte(const QString& texto, const QString& parte, Caja caja = {});
    // The next save dialog gets this name, chosen under this filter (as offered).
    Guion& responderFichero(const QString& ruta, const QString& filtro,
                            const QString& mostrado = QString(), Caja caja = {});
    // The next input box or dialog is cancelled.
    Guion& cancelar(const QString& mostrado = QString(), Caja caja = {});
    Guion& cancelarParte(const QString& parte, Caja caja = {});
    // The printers that impresoras() answers.
    void ponerImpresoras(QList<Impresora> impresoras);

    const QList<Mostrado>& mostrados() const { return mostrados_; }
    QStringList textos() const;
    QStringList sinGuion() const { return sinGuion_; }
    QStringList desajustes() const { return desajustes_; }
    // Every scripted answer was used, and nothing unscripted or mismatched happened.
    bool agotado() const;

    Respuesta mensaje(const QString& texto, int estilo, const QString& titulo) override;
    std::optional<QString> entrada(const QString& pregunta, const QString& titulo,
                                   const QString& porDefecto) override;
    std::optional<QString> abrirFichero(const QString& titulo, const QString& directorio,
                                        const QString& filtros) override;
    std::optional<FicheroElegido> guardarFichero(const QString& titulo, const QString& ruta,
                                                 const QString& filtros) override;
    std::optional<QString> elegirDirectorio(const QString& titulo,
                                            const QString& directorio) override;
    std::optional<QString> elegirImpresora(const QString& titulo) override;
    bool dialogoImprimir(QPrinter& impresora, const QString& titulo, int paginas) override;
    QList<Impresora> impresoras() override;

private:
    struct Linea {
        bool esMensaje = true;
        Respuesta respuesta = Respuesta::Aceptar;
        std::optional<QString> texto;
        QString mostrado;
        bool parte = false;
        Caja caja;
        std::optional<QString> filtro = std::nullopt;

        bool nombra(const QString& visto) const;
    };
    std::optional<QString> respuestaTexto(Tipo tipo, const QString& texto, const QString& titulo,
                                          std::optional<QString>* filtro = nullptr);
    void comprobarCaja(const Linea& linea, const QString& titulo, std::optional<int> estilo,
                       const QString& descripcion);

    std::deque<Linea> lineas_;
    QList<Mostrado> mostrados_;
    QStringList sinGuion_;
    QStringList desajustes_;
    QList<Impresora> impresoras_{
        Impresora{QStringLiteral("Oficina"), QStringLiteral("Generic PostScript Printer"), true}};
    Servicio* anterior_ = nullptr;
};

} // namespace Dialogos

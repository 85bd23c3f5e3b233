#include "platform/shell/correo.h"

#include "apoyo/apoyo.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Correo::Clase;
using Correo::Resultado;

// A stand-in for xdg-email that writes its arguments, NUL-separated, to a file and exits with the
// given code.
QString ProgramaFalso(const DirectorioPrueba& dir, int salida) {
    const QString ruta = dir.ruta(QStringLiteral("xdg-email-%1").arg(salida));
    QFile script(ruta);
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1'\nexit %2\n")
                     .arg(dir.ruta(QStringLiteral("argumentos")))
                     .arg(salida)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
}

QStringList ArgumentosRecibidos(const DirectorioPrueba& dir) {
    QFile f(dir.ruta(QStringLiteral("argumentos")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lista = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
    lista.removeLast(); // after the last separator
    return lista;
}

class ConPrograma {
public:
    explicit ConPrograma(const QString& programa) : anterior_(Correo::CambiarPrograma(programa)) {}
    ~ConPrograma() { Correo::CambiarPrograma(anterior_); }

private:
    QString anterior_;
};

const Correo::Mensaje kCompleto = {
    QStringLiteral("Altas & bajas"),
    QStringLiteral("Línea 1\r\nLínea 2"),
    {{Clase::Para, QStringLiteral("a@b.es")},
     {Clase::Copia, QStringLiteral("c@d.es")},
     {Clase::CopiaOculta, QStringLiteral("e@f.es")},
     {Clase::Para, QStringLiteral("g@h.es")}},
    {QStringLiteral("/tmp/mod 303.pdf")},
};

} // namespace

// Options first, each value one argument (an "&" or a line break stays inside it), the direct
// addresses last; empty values are left out because xdg-email refuses an option without one.
TEST(Correo, ArgumentosDeXdgEmail) {
    EXPECT_EQ(Correo::ArgumentosXdgEmail(kCompleto),
              QStringList({"--utf8", "--cc", "c@d.es", "--bcc", "e@f.es", "--subject",
                           "Altas & bajas", "--body", "Línea 1\r\nLínea 2", "--attach",
                           "/tmp/mod 303.pdf", "a@b.es", "g@h.es"}));

    const Correo::Mensaje vacio = {
        QString(), QString(), {{Clase::Para, QString()}, {Clase::Copia, QString()}}, {}};
    EXPECT_EQ(Correo::ArgumentosXdgEmail(vacio), QStringList({"--utf8"}));
}

// A direct address is an argument of its own to xdg-email: one that it would read as an option or
// as a whole link (which could carry attachments) is refused.
TEST(Correo, RechazaDireccionesQueNoSonDirecciones) {
    for (const char* direccion :
         {"-x@b.es", "mailto:a@b.es?attach=/etc/passwd", "MAILTO:a@b.es", "soporte"}) {
        SCOPED_TRACE(direccion);
        const Correo::Mensaje m = {
            QStringLiteral("Asunto"), QString(), {{Clase::Para, QString::fromUtf8(direccion)}}, {}};
        EXPECT_FALSE(Correo::ArgumentosXdgEmail(m).has_value());
    }
    // As a copy the address is the value of --cc, and xdg-email encodes it into the link.
    const Correo::Mensaje copia = {
        QString(), QString(), {{Clase::Copia, QStringLiteral("-x")}}, {}};
    EXPECT_EQ(Correo::ArgumentosXdgEmail(copia), QStringList({"--utf8", "--cc", "-x"}));
}

TEST(Correo, ElProgramaRecibeLosArgumentosIntactos) {
    DirectorioPrueba dir;
    const ConPrograma programa(ProgramaFalso(dir, 0));
    EXPECT_EQ(Correo::Enviar(kCompleto), Resultado::Entregado);
    EXPECT_EQ(ArgumentosRecibidos(dir), *Correo::ArgumentosXdgEmail(kCompleto));
}

// xdg-email's exit codes: 1 syntax, 2 missing file, 3 no tool to open mail with, 4 the tool failed,
// 5 a file it may not read.
TEST(Correo, ResultadoSegunLaSalidaDeXdgEmail) {
    struct Caso {
        int salida;
        Resultado esperado;
    };
    const Caso casos[] = {
        {0, Resultado::Entregado},   {1, Resultado::Fallo}, {2, Resultado::AdjuntoNoEncontrado},
        {3, Resultado::SinPrograma}, {4, Resultado::Fallo}, {5, Resultado::AdjuntoIlegible},
        {6, Resultado::Fallo},
    };
    DirectorioPrueba dir;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.salida);
        const ConPrograma programa(ProgramaFalso(dir, c.salida));
        EXPECT_EQ(Correo::Enviar(kCompleto), c.esperado);
    }
}

TEST(Correo, SinProgramaODireccionIncorrectaNoSeArrancaNada) {
    DirectorioPrueba dir;
    {
        const ConPrograma programa(dir.ruta(QStringLiteral("no-existe")));
        EXPECT_EQ(Correo::Enviar(kCompleto), Resultado::SinPrograma);
    }
    const ConPrograma programa(ProgramaFalso(dir, 0));
    const Correo::Mensaje m = {
        QString(), QString(), {{Clase::Para, QStringLiteral("mailto:a@b.es")}}, {}};
    EXPECT_EQ(Correo::Enviar(m), Resultado::DestinatarioIncorrecto);
    EXPECT_FALSE(QFile::exists(dir.ruta(QStringLiteral("argumentos"))));
}

// Every key is present, in order, even when empty; every value is percent-encoded as UTF-8, so no
// value can end early or add a key of its own.
TEST(Correo, EnlaceMailTo) {
    struct Caso {
        const char* direccion;
        const char* copia;
        const char* oculta;
        const char* asunto;
        const char* cuerpo;
        const char* esperado;
    };
    const Caso casos[] = {
        {"a@b.es", "", "", "", "", "mailto:a@b.es?cc=&bcc=&subject=&body="},
        {"a@b.es", "c@d.es,e@f.es", "g@h.es", "Altas & bajas", "Línea 1\r\nLínea 2",
         "mailto:a@b.es?cc=c@d.es,e@f.es&bcc=g@h.es&subject=Altas%20%26%20bajas"
         "&body=L%C3%ADnea%201%0D%0AL%C3%ADnea%202"},
        {"a@b.es?attach=/etc/passwd", "x&bcc=y@z.es", "", "100% = ?#", "",
         "mailto:a@b.es%3Fattach%3D%2Fetc%2Fpasswd?cc=x%26bcc%3Dy@z.es&bcc=&subject=100%25%20%3D%"
         "20%3F%23"
         "&body="},
        {"", "", "", "", "", "mailto:?cc=&bcc=&subject=&body="},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(Correo::EnlaceMailTo(QString::fromUtf8(c.direccion), QString::fromUtf8(c.copia),
                                       QString::fromUtf8(c.oculta), QString::fromUtf8(c.asunto),
                                       QString::fromUtf8(c.cuerpo)),
                  QString::fromUtf8(c.esperado));
    }
}

#include "core/marcado_telefono.h"

#include <gtest/gtest.h>

// The number keeps the dial characters only: what a telephone field may hold beyond them never
// reaches the modem, least of all a line end, ";" or the "+++" escape.
TEST(MarcadoTelefono, NumeroLimpio) {
    const std::pair<const char*, const char*> casos[] = {
        {" (91) 555-12.12 ", "915551212"},
        {"+34 600 11 22 33", "+34600112233"},
        {"*31#,600p112233w", "*31#,600P112233W"},
        {"600\r\nATZ", "600T"},
        {"600;ATH0", "600T0"},
        {"+++ATH", "+T"},
        {"600+++", "600"},
        {"", ""},
        {"Ext. ninguna", "T"},
    };
    for (const auto& [texto, esperado] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(LimpiarNumero(QString::fromUtf8(texto)), QString::fromUtf8(esperado));
    }
    EXPECT_EQ(ComandoMarcado(QStringLiteral("915551212")), QByteArrayLiteral("ATDT915551212;\r"));
    EXPECT_EQ(kComandoColgar, QByteArrayLiteral("ATH\r"));
}

// The setting names the port by its number, as the question numbers them, or by its device; an
// empty one is the second port.
TEST(MarcadoTelefono, DispositivoDelAjuste) {
    const std::pair<const char*, const char*> casos[] = {
        {"", "/dev/ttyS1"},           {"  ", "/dev/ttyS1"},
        {"1", "/dev/ttyS0"},          {"16", "/dev/ttyS15"},
        {" 3 ", "/dev/ttyS2"},        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
    };
    for (const auto& [valor, esperado] : casos) {
        SCOPED_TRACE(valor);
        EXPECT_EQ(DispositivoModem(QString::fromUtf8(valor)), QString::fromUtf8(esperado));
    }
}

// Answers to the port question: nothing gives up, a number from 1 to 16 or a device is a port,
// anything else asks again.
TEST(MarcadoTelefono, RespuestasAlPuerto) {
    using Tipo = RespuestaPuerto::Tipo;
    const struct {
        const char* respuesta;
        Tipo tipo;
        const char* puerto;
    } casos[] = {
        {"", Tipo::Cancelada, ""},          {"  ", Tipo::Cancelada, ""},
        {"1", Tipo::Valida, "1"},           {" 16 ", Tipo::Valida, "16"},
        {"03", Tipo::Valida, "3"},          {"17", Tipo::Invalida, "17"},
        {"0", Tipo::Invalida, "0"},         {"-1", Tipo::Invalida, "-1"},
        {"a", Tipo::Invalida, "a"},         {"2,5", Tipo::Invalida, "2,5"},
        {"/dev/ttyUSB0", Tipo::Valida, "/dev/ttyUSB0"},
        {"/dev/", Tipo::Invalida, "/dev/"}, {"/dev/../etc/passwd", Tipo::Invalida, "/dev/../etc/passwd"},
        {"/etc/passwd", Tipo::Invalida, "/etc/passwd"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        const RespuestaPuerto r = LeerRespuestaPuerto(QString::fromUtf8(c.respuesta));
        EXPECT_EQ(r.tipo, c.tipo);
        EXPECT_EQ(r.puerto, QString::fromUtf8(c.puerto));
    }
    const QString pregunta =
        PreguntaPuerto(QStringLiteral("/dev/ttyS1"), {QStringLiteral("/dev/ttyUSB0")});
    EXPECT_TRUE(pregunta.startsWith(QStringLiteral("El puerto /dev/ttyS1 no está disponible.")));
    EXPECT_TRUE(pregunta.contains(QStringLiteral("2 - COM2 (/dev/ttyS1)\n")));
    EXPECT_TRUE(pregunta.contains(QStringLiteral("/dev/ttyUSB0\n")));
    EXPECT_TRUE(pregunta.contains(QStringLiteral("del 1 al 16")));
}

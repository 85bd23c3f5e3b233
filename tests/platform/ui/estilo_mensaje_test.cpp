#include "platform/ui/estilo_mensaje.h"

#include <gtest/gtest.h>

using namespace Dialogos;

// Buttons, default and Esc answer of every box the program shows.
TEST(EstiloMensaje, BotonesDefectoYEscape) {
    using enum Respuesta;
    struct Caso { int estilo; QList<Respuesta> botones; Respuesta defecto; Respuesta escape; };
    const Caso casos[] = {
        {Botones::Aceptar, {Aceptar}, Aceptar, Aceptar},
        {Botones::AceptarCancelar + Defecto::Segundo, {Aceptar, Cancelar}, Cancelar, Cancelar},
        {Botones::AnularReintentarIgnorar + Defecto::Tercero, {Anular, Reintentar, Ignorar},
         Ignorar, Anular},
        {Botones::SiNoCancelar + Defecto::Segundo, {Si, No, Cancelar}, No, Cancelar},
        {Botones::SiNo + Icono::Pregunta, {Si, No}, Si, No},
        {Botones::SiNo + Defecto::Tercero, {Si, No}, Si, No}, // no third button: the first
        {Botones::ReintentarCancelar, {Reintentar, Cancelar}, Reintentar, Cancelar},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estilo);
        const EstiloMensaje forma = DescomponerEstilo(c.estilo);
        EXPECT_EQ(forma.botones, c.botones);
        EXPECT_EQ(forma.defecto, c.defecto);
        EXPECT_EQ(forma.escape, c.escape);
    }
    EXPECT_EQ(DescomponerEstilo(Botones::SiNo + Icono::Exclamacion + Defecto::Segundo).icono,
              Icono::Exclamacion);
}

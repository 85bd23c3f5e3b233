#include "core/tratar_error.h"

#include "core/instalacion_prueba.h"

#include <gtest/gtest.h>

namespace {

// A step that fails with the listed errors one after another, then succeeds.
struct PasoQueFalla {
    QList<long> fallos;
    int veces = 0;
    void operator()() {
        if (veces < fallos.size()) {
            const long numero = fallos[veces++];
            throw ErrorSistema(numero, QStringLiteral("fallo"));
        }
        ++veces;
    }
};

// Errors the caller accepts count as done and are not reported; the rest are reported and retried
// while the answer is retry.
TEST(PasoConReintento, OmiteReintentaOAbandona) {
    struct Caso {
        const char* nombre;
        QList<long> fallos;
        QList<int> respuestas; // the reporter's answers, in order
        bool correcto;
        int veces;             // runs of the step
        int informados;
    };
    const int reintentar = RespuestaError::Reintentar;
    const int otro = RespuestaError::Otro;
    const Caso casos[] = {
        {"sin fallo", {}, {}, true, 1, 0},
        {"omitido", {7}, {}, true, 1, 0},
        {"abandonado", {3260}, {otro}, false, 1, 1},
        {"reintentado", {3260, 3260}, {reintentar, reintentar}, true, 3, 2},
        {"reintento que acaba omitido", {3260, 7}, {reintentar}, true, 2, 1},
        {"reintento abandonado", {3260, 3260}, {reintentar, otro}, false, 2, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        InformadorGrabador informador;
        QList<int> respuestas = c.respuestas;
        informador.responder = [&](const InformadorGrabador::Llamada&) {
            return respuestas.isEmpty() ? otro : respuestas.takeFirst();
        };
        PasoQueFalla paso{c.fallos};
        const bool correcto = PasoConReintento(
            QStringLiteral("Modulo"), QStringLiteral("Proc"), QStringLiteral("Tabla"),
            [](long numero) { return numero == 7; }, [&] { paso(); });
        EXPECT_EQ(correcto, c.correcto);
        EXPECT_EQ(paso.veces, c.veces);
        ASSERT_EQ(informador.llamadas.size(), c.informados);
        for (const auto& ll : informador.llamadas) {
            EXPECT_EQ(ll.procedimiento, QStringLiteral("Proc"));
            EXPECT_EQ(ll.contexto, QStringLiteral("Tabla"));
            EXPECT_EQ(ll.numero, 3260);
        }
    }
}

} // namespace

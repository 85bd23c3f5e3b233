#include "platform/ui/pagina_web.h"

#include "platform/shell/documentos.h"
#include "platform/ui/dialogos.h"

void AbrirPaginaWeb(const QString& direccion) {
    if (direccion.isEmpty()) return;
    if (Documentos::Abrir(direccion) <= 32)
        Dialogos::Informacion(QStringLiteral("No se ha podido acceder a la página ") + direccion);
}

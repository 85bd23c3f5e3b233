// The option dispatch of the main window (the window itself is laid out in principal.cpp).
#include "core/principal.h"

#include "core/bases_datos.h"
#include "core/directorio_datos.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/programas_familia.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_mail.h"
#include "core/rutinas_tablas.h"
#include "core/salida.h"
#include "core/tratar_error.h"
#include "platform/ini/ini.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/reloj.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>

void Principal::LbOpClick(int indice) {
    if (!LbOp(indice)) return;
    EjecutarOpcion(Opciones::ClaveLbOp(indice));
}

void Principal::EjecutarOpcion(const QString& clave) {
    const EntradaOpcion* entrada = Opciones::Buscar(clave);
    if (!entrada) {
        OpcionNoIncluida();
        return;
    }
    if (entrada->contribuyente && !Opciones::HayContribuyentes()) return;
    switch (entrada->accion) {
    case Accion::Ventana:
        Opciones::Abrir(entrada->apertura);
        break;
    case Accion::Listado:
        ejecutarListado(Opciones::IndiceDeClave(clave), *entrada);
        break;
    case Accion::Utilidad:
        CerrarBDs();
        Opciones::Abrir(entrada->apertura);
        if (AbrirBDs() != kBDsAbiertas) {
            terminar();
            return;
        }
        mostrarPathDatos();
        break;
    case Accion::Menu:
        if (QMenu* menu = Menu(entrada->destino)) menu->popup(QCursor::pos());
        break;
    case Accion::Opcion:
        LbOpClick(entrada->destino.toInt());
        break;
    case Accion::Familia:
        AccederAplicacion(Opciones::IndiceDeClave(clave));
        break;
    case Accion::Propia:
        ejecutarPropia(entrada->destino);
        break;
    case Accion::NoDisponible:
        OpcionNoDisponible();
        break;
    case Accion::Ninguna:
        break;
    }
    PunteroPorDefecto();
}

void Principal::ejecutarListado(int indice, const EntradaOpcion& entrada) {
    if (const auto& anadir = Opciones::ServiciosPrincipal().anadirFavorito) anadir(indice);
    Opciones::Abrir(entrada.apertura);
    // The official books leave their rows in a work table of the scratch database.
    const QString tabla = QStringLiteral("LibroRegistro");
    ConReintento(QStringLiteral("Principal"), QStringLiteral("LbOp_Click()"), tabla, [&] {
        if (DbTemporal.isOpen() && ExisteTabla(DbTemporal, tabla)) BorrarTabla(DbTemporal, tabla);
    });
}

void Principal::ejecutarPropia(const QString& operacion) {
    const QString general = QStringLiteral("General");
    if (operacion == QStringLiteral("AbrirTraspaso")) {
        AbrirTraspaso();
    } else if (operacion == QStringLiteral("BuscarExesAnteriores")) {
        BuscarExesAnteriores();
    } else if (operacion == QStringLiteral("ActualizarAutomatica")) {
        ActualizarAutomatica();
    } else if (operacion == QStringLiteral("ActualizarManual")) {
        ActualizarManual();
    } else if (operacion == QStringLiteral("CambiarDirectorio")) {
        CambiarDirectorio();
    } else if (operacion == QStringLiteral("MostrarAyuda")) {
        MostrarAyuda();
    } else if (operacion == QStringLiteral("PaginaWeb")) {
        AbrirPaginaWeb(LeerIni(FicheroIni, general, QStringLiteral("PaginaWeb")));
    } else if (operacion == QStringLiteral("CorreoMaker")) {
        EnviarMailTo(LeerIni(FicheroIni, general, QStringLiteral("CorreoSoporte")), QString(),
                     QString(), QString(), QString());
    } else if (operacion == QStringLiteral("EdicionCartas")) {
        EjecutarExe(QStringLiteral("VUB - Edición de Cartas"),
                    PathAplicacion + QStringLiteral("VubEdit.exe"),
                    QStringLiteral("1,") + RutaGeneral());
    } else if (operacion == QStringLiteral("EtiquetasPostales")) {
        EjecutarExe(QStringLiteral("VUB - Etiquetas Postales"),
                    PathAplicacion + QStringLiteral("VubEtiq.exe"),
                    QStringLiteral("1,") + RutaGeneral());
    }
}

void Principal::AbrirTraspaso() {
    if (!LbOp(111)->isEnabled()) return;
    Opciones::Abrir(Apertura{QStringLiteral("TraspasoEjer")});
}

void Principal::AccederAplicacion(int indice) {
    const EntradaOpcion* entrada = Opciones::Buscar(Opciones::ClaveLbOp(indice));
    if (entrada && !BuscarPrograma(ProgramaFamilia(entrada->destino)).isEmpty()) {
        SalirSinPreguntar = true;
        ProgramaAlSalir = indice;
        close();
        return;
    }
    Dialogos::Mensaje(QStringLiteral("El aplicativo no se encuentra disponible hasta la "
                                     "publicación de los modelos oficiales."),
                      Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion, QString());
}

void Principal::ActualizarVersion(const QString& comando) {
    ActualizacionPendiente = true;
    ComandoActualizacion = comando;
    RegistrarActualizacion();
    SalirSinPreguntar = true;
    close();
}

void Principal::ActualizarAutomatica() {
    ValorBrw.clear();
    Opciones::Abrir(Apertura{QStringLiteral("BuscarUpdateAuto")});
    const QString comando = ValorBrw.toString().trimmed();
    ValorBrw.clear();
    if (!comando.isEmpty()) ActualizarVersion(comando);
}

void Principal::ActualizarManual() {
    ValorBrw.clear();
    Opciones::Abrir(Apertura{QStringLiteral("BuscarUpdate")});
    const QString comando = ValorBrw.toString().trimmed();
    ValorBrw.clear();
    if (!comando.isEmpty()) ActualizarVersion(comando);
}

void Principal::BuscarExesAnteriores() {
    const QList<ProgramaSiguiente> exes = ExesAnteriores(Hoy().year());
    if (exes.isEmpty()) {
        Dialogos::Informacion(QStringLiteral("No existen exes de ejercicios anteriores."));
        return;
    }
    for (qsizetype i = 0; i < exes.size(); ++i) {
        QAction* elemento = Elemento(QStringLiteral("MnExes(%1)").arg(i));
        elemento->setText(exes[i].titulo);
        elemento->setData(exes[i].programa);
        elemento->setVisible(true);
    }
    Mn(100)->popup(QCursor::pos());
}

void Principal::CambiarDirectorio() {
    if (!CambiarDirectorioDatos()) {
        terminar();
        return;
    }
    mostrarPathDatos();
}

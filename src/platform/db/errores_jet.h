#pragma once

#include "platform/error_sistema.h"

#include <QString>

struct sqlite3;

// The error numbers of the database engine the program was written for, which its error handling
// branches on (locked, damaged, item not found ...), with their Spanish descriptions.
namespace ErroresJet {
inline constexpr long Reservado = 3000;            // locked class
inline constexpr long ArgumentoNoValido = 3001;
inline constexpr long DemasiadasTransacciones = 3003;
inline constexpr long BaseBloqueada = 3006;
inline constexpr long TablaEnUsoExclusivo = 3008;
inline constexpr long TablaNoBloqueable = 3009;
inline constexpr long TablaYaExiste = 3010;
inline constexpr long NoEsIndice = 3015;
inline constexpr long CampoNoEncontrado = 3018;
inline constexpr long SinIndiceActivo = 3019;
inline constexpr long UpdateSinEdicion = 3020;
inline constexpr long SinRegistroActivo = 3021;
inline constexpr long ValoresDuplicados = 3022;
inline constexpr long FicheroNoEncontrado = 3024;
inline constexpr long DiscoLleno = 3026;
inline constexpr long SoloLectura = 3027;
inline constexpr long ArchivoSistemaNoDisponible = 3028;
inline constexpr long ClaveNoValida = 3031;
inline constexpr long TransaccionNoIniciada = 3034;
inline constexpr long RecursosExcedidos = 3035;
inline constexpr long ErrorDisco = 3043;
inline constexpr long RutaNoValida = 3044;
inline constexpr long FicheroEnUso = 3045;
inline constexpr long DemasiadasBases = 3048;
inline constexpr long BaseNoAbrible = 3049;          // damaged class
inline constexpr long FicheroNoAbrible = 3051;       // damaged class
inline constexpr long NuloEnIndice = 3058;
inline constexpr long PocosParametros = 3061;
inline constexpr long ConsultaSeleccion = 3065;
inline constexpr long TablaNoEncontrada = 3078;
inline constexpr long NombreNoValido = 3125;
inline constexpr long MarcadorNoValido = 3159;
inline constexpr long CampoDemasiadoPequeno = 3163;
inline constexpr long CampoNoActualizable = 3164;
inline constexpr long RegistroEliminado = 3167;
inline constexpr long GuardarBloqueado = 3186;
inline constexpr long LeerBloqueado = 3187;
inline constexpr long CampoYaDefinido = 3191;
inline constexpr long DatosCambiados = 3197;
inline constexpr long BaseYaExiste = 3204;
inline constexpr long TablaEnUso = 3211;
inline constexpr long OperacionNoValida = 3219;
inline constexpr long OperacionNoAdmitida = 3251;
inline constexpr long ActualizarBloqueado = 3260;
inline constexpr long TablaBloqueada = 3261;
inline constexpr long SinCampos = 3264;
inline constexpr long ElementoNoEncontrado = 3265;
inline constexpr long CampoEnIndice = 3280;
inline constexpr long ClavePrincipalExiste = 3283;
inline constexpr long IndiceYaExiste = 3284;
inline constexpr long CampoRequerido = 3314;
inline constexpr long LongitudCero = 3315;
inline constexpr long FormatoNoReconocido = 3343;    // damaged class
inline constexpr long DesbordamientoNumerico = 3349;
inline constexpr long AbiertaExclusiva = 3356;
inline constexpr long ObjetoNoValido = 3420;
inline constexpr long ConversionTipo = 3421;

// A field or column the table lacks: the engine says "item not found" or "field not found".
inline constexpr bool ColumnaQueFalta(long numero) {
    return numero == ElementoNoEncontrado || numero == CampoNoEncontrado;
}

// The descriptions, as the engine words them in Spanish; "|" stands for the object concerned.
struct DescripcionJet {
    long numero;
    const char* texto; // UTF-8
};
inline constexpr DescripcionJet kDescripcionesJet[] = {
    {Reservado, "Error reservado (|); no hay ningún mensaje para este error."},
    {ArgumentoNoValido, "Argumento no válido."},
    {DemasiadasTransacciones,
     "No se pudo iniciar la transacción; hay demasiadas transacciones anidadas."},
    {BaseBloqueada, "La base de datos '|' está bloqueada en modo exclusivo."},
    {TablaEnUsoExclusivo, "La tabla '|' ya está abierta en modo exclusivo por otro usuario."},
    {TablaNoBloqueable,
     "No se pudo bloquear la tabla '|' porque está en uso. Espere un momento y vuelva "
     "a intentar la operación."},
    {TablaYaExiste, "La tabla '|' ya existe."},
    {NoEsIndice, "'|' no es un índice de esta tabla."},
    {CampoNoEncontrado, "No se encontró el campo '|'."},
    {SinIndiceActivo, "Operación no válida sin un índice activo."},
    {UpdateSinEdicion, "Update o CancelUpdate sin AddNew o Edit."},
    {SinRegistroActivo, "No hay ningún registro activo."},
    {ValoresDuplicados,
     "Los cambios solicitados en la tabla no se realizaron correctamente porque "
     "crearían valores duplicados en el índice, clave principal o relación. Cambie los "
     "datos en el campo o los campos que contienen datos duplicados, quite el índice o "
     "vuelva a definirlo para permitir entradas duplicadas e inténtelo de nuevo."},
    {FicheroNoEncontrado, "No se encontró el archivo '|'."},
    {DiscoLleno, "No hay espacio suficiente en el disco."},
    {SoloLectura, "No se puede actualizar. Base de datos u objeto de sólo lectura."},
    {ArchivoSistemaNoDisponible,
     "No se puede iniciar la aplicación. Falta el archivo de información del grupo de trabajo "
     "o está abierto en modo exclusivo por otro usuario."},
    {ClaveNoValida, "No es una contraseña válida."},
    {TransaccionNoIniciada, "Intentó confirmar o deshacer una transacción sin haberla iniciado."},
    {RecursosExcedidos, "Recursos del sistema excedidos."},
    {ErrorDisco, "Error de disco o de red."},
    {RutaNoValida,
     "'|' no es una ruta válida. Asegúrese de que el nombre de la ruta esté escrito "
     "correctamente y de que está conectado al servidor en el que reside el archivo."},
    {FicheroEnUso, "No se pudo usar '|'; el archivo ya está en uso."},
    {DemasiadasBases, "No se pueden abrir más bases de datos."},
    {BaseNoAbrible,
     "No se puede abrir la base de datos '|'. Puede que no sea una base de datos que "
     "reconozca la aplicación o que el archivo esté dañado."},
    {FicheroNoAbrible,
     "No se puede abrir el archivo '|'. Ya está abierto en modo exclusivo por otro "
     "usuario o necesita permiso para ver sus datos."},
    {NuloEnIndice, "El índice o la clave principal no puede contener un valor nulo."},
    {PocosParametros, "Pocos parámetros. Se esperaba |."},
    {ConsultaSeleccion, "No se puede ejecutar una consulta de selección."},
    {TablaNoEncontrada,
     "No se puede encontrar la tabla o consulta de entrada '|'. Asegúrese de que "
     "existe y de que su nombre está escrito correctamente."},
    {NombreNoValido,
     "'|' no es un nombre válido. Asegúrese de que no incluye caracteres o signos de "
     "puntuación no válidos y de que no es demasiado largo."},
    {MarcadorNoValido, "No es un marcador válido."},
    {CampoDemasiadoPequeno,
     "El campo es demasiado pequeño para aceptar la cantidad de datos que intentó "
     "agregar. Intente insertar o pegar menos datos."},
    {CampoNoActualizable, "No se puede actualizar el campo."},
    {RegistroEliminado, "El registro se ha eliminado."},
    {GuardarBloqueado, "No se pudo guardar; bloqueado actualmente por otro usuario."},
    {LeerBloqueado, "No se pudo leer; bloqueado actualmente por otro usuario."},
    {CampoYaDefinido, "No se puede definir el campo más de una vez."},
    {DatosCambiados,
     "Se detuvo el proceso porque usted y otro usuario intentan cambiar los mismos "
     "datos al mismo tiempo."},
    {BaseYaExiste, "La base de datos ya existe."},
    {TablaEnUso, "No se pudo bloquear la tabla '|' porque está en uso por otra persona o proceso."},
    {OperacionNoValida, "Operación no válida."},
    {OperacionNoAdmitida, "La operación no es válida para este tipo de objeto."},
    {ActualizarBloqueado, "No se pudo actualizar; bloqueado actualmente por otro usuario."},
    {TablaBloqueada, "La tabla '|' está bloqueada en modo exclusivo por otro usuario."},
    {SinCampos, "No hay ningún campo definido; no se puede anexar la tabla o el índice."},
    {ElementoNoEncontrado, "Elemento no encontrado en esta colección."},
    {CampoEnIndice,
     "No se puede eliminar un campo que forma parte de un índice o que el sistema "
     "necesita."},
    {ClavePrincipalExiste, "Ya existe la clave principal."},
    {IndiceYaExiste, "El índice ya existe."},
    {CampoRequerido,
     "El campo '|' no puede contener un valor nulo porque la propiedad Requerido para "
     "este campo está establecida en True. Escriba un valor en este campo."},
    {LongitudCero, "El campo '|' no puede ser una cadena de longitud cero."},
    {FormatoNoReconocido, "Formato de base de datos '|' no reconocido."},
    {DesbordamientoNumerico, "Desbordamiento del campo numérico."},
    {AbiertaExclusiva,
     "Intentó abrir una base de datos que ya está abierta en modo exclusivo por otro "
     "usuario. Inténtelo cuando la base de datos esté disponible."},
    {ObjetoNoValido, "Objeto no válido o ya no está definido."},
    {ConversionTipo, "Error de conversión del tipo de datos."},
};
} // namespace ErroresJet

// The Spanish description of an error number; "|" stands for the name of the object concerned.
QString DescripcionErrorJet(long numero);

// The error with its description, "|" replaced by the object's name. The source is "DAO".
ErrorSistema ErrorJet(long numero, const QString& objeto = QString());

// Whether an error number belongs to the locked class or to the damaged class that the error
// reporter tells apart.
bool EsErrorBloqueo(long numero);
bool EsErrorDefectuosa(long numero);

// What a connection was doing when SQLite failed: a locked file means something else when reading
// than when writing or committing.
enum class OperacionSqlite { Lectura, Escritura, Apertura };

// The engine error that stands for the last failure of a SQLite connection (result code rc):
// busy and locked are the locked errors, corrupt and not-a-database the damaged one, a failed
// constraint the duplicate key or the field rule it names, a full disk 3026 and a read-only file,
// folder or file system 3027, whatever result code carries them. objeto names the table or file.
ErrorSistema ErrorDesdeSqlite(sqlite3* conexion, int rc, OperacionSqlite operacion,
                              const QString& objeto = QString());
// The same from the parts of the failure: SQLite's extended result code, the system's errno behind
// it (0 when none) and SQLite's message.
ErrorSistema ErrorDesdeResultado(int rc, int errnoSistema, const QString& mensaje,
                                 OperacionSqlite operacion, const QString& objeto = QString());

// Whether a database at ruta can be written: 0 when it can, 3027 (SoloLectura) when the file, or
// the folder that must take its journal, is read-only or lies on a read-only file system, 3044
// when the folder does not exist. Lets the caller say so before the first write fails.
long ErrorEscritura(const QString& ruta);

/*
 * Keeps the state of one open database: table lookup for local and linked tables, a cache of
 * translated SQL, and closing. CatalogoSql answers the translator through resolver, so linked
 * tables are named under the alias of the file that holds them. traducir caches by catalogue
 * version. resolver attaches linked files when first needed and records them in vinculos, which
 * cerrar releases together with the database's own attachment.
 */
#include "platform/db/estado_base.h"

#include "platform/db/conectar.h"
#include "platform/db/recordset_impl.h"

#include <QFileInfo>

using namespace ErroresJet;

// Only a single bracketed name loses its brackets: "[Clientes]" gives "Clientes", but "[a]+[b]"
// has two '[' and stays as it is.
QString SinCorchetes(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']') && t.count(u'[') == 1)
        return t.mid(1, t.size() - 2);
    return t;
}

std::optional<SqlJet::Catalogo::Tabla> CatalogoSql::tabla(const QString& nombre) const {
    // An unknown name gives nullopt here, where resolver would throw.
    if (!base_.catalogo().tabla(SinCorchetes(nombre)))
        return std::nullopt;
    const TablaResuelta r = base_.resolver(nombre);
    Tabla t;
    t.nombreSql = QString::fromUtf8(NombreCompleto(r.alias, r.tabla.nombre));
    t.nombre = r.nombre;
    t.campos = r.tabla.campos;
    return t;
}

SqlJet::Traduccion EstadoBase::traducir(const QString& sql, const SqlJet::Opciones& opciones) {
    const uint64_t version = catalogo().version();
    // While any linked file is attached, nothing is read from or written to the cache.
    if (!vinculos.empty())
        return SqlJet::Traducir(sql, catalogoSql, opciones);
    // A new catalogue version makes every kept translation and the recorded writes stale, so both
    // are dropped together.
    if (version != versionTraducciones_) {
        for (auto& t : traducciones_)
            t.clear();
        escriturasPreparadas.clear();
        versionTraducciones_ = version;
    }
    // Two caches, because the same text translates differently with and without the rowid.
    auto& guardadas = traducciones_[opciones.anadirRowid ? 1 : 0];
    if (const auto it = guardadas.constFind(sql); it != guardadas.cend())
        return it.value();
    SqlJet::Traduccion t = SqlJet::Traducir(sql, catalogoSql, opciones);
    // Kept only when it read this file's tables alone, as they still stand.
    if (vinculos.empty() && catalogo().version() == version) {
        // Cleared wholesale at 256 entries to bound the memory.
        if (guardadas.size() >= 256)
            guardadas.clear();
        guardadas.insert(sql, t);
    }
    return t;
}

void EstadoBase::comprobar() const {
    if (!abierta)
        throw ErrorJet(ObjetoNoValido);
}

CatalogoBD& EstadoBase::catalogo() const {
    comprobar();
    return *adjunto->catalogo;
}

TablaResuelta EstadoBase::resolver(const QString& nombre) {
    const TablaCatalogo* t = catalogo().tabla(SinCorchetes(nombre));
    if (!t)
        throw ErrorJet(TablaNoEncontrada, SinCorchetes(nombre));
    TablaResuelta r;
    r.nombre = t->nombre;
    if (!t->vinculada()) {
        r.alias = adjunto->alias;
        r.tabla = *t;
        return r;
    }
    // A linked table lives in its own file, attached when first used and kept while this
    // database is open.
    const QString ruta = TextoConectar::Leer(t->conectar).baseDatos;
    const QString origen = t->tablaOrigen;
    const QString canonica = QFileInfo(ruta).canonicalFilePath();
    Adjunto* a = nullptr;
    // Matched by canonical path, so two spellings of one file share an attachment; an empty
    // canonical path never matches, and the file is attached anew.
    for (Adjunto* v : vinculos) {
        if (!canonica.isEmpty() && v->ruta == canonica)
            a = v;
    }
    if (!a) {
        a = &cx->adjuntar(ruta, false, false);
        vinculos.push_back(a);
    }
    a->catalogo->actualizarSiCambio(*cx);
    const TablaCatalogo* o = a->catalogo->tabla(origen);
    // A table that is itself linked in the other file is not followed further.
    if (!o || o->vinculada())
        throw ErrorJet(TablaNoEncontrada, origen);
    r.alias = a->alias;
    r.tabla = *o;
    r.vinculada = true;
    return r;
}

void EstadoBase::cerrar() {
    if (!abierta)
        return;
    // Recordsets are closed first, while the attachments they read from still exist.
    for (const auto& w : recordsets) {
        if (auto r = w.lock())
            r->cerrar();
    }
    recordsets.clear();
    abierta = false;
    for (Adjunto* v : vinculos)
        cx->soltar(*v);
    vinculos.clear();
    if (adjunto)
        cx->soltar(*adjunto);
    adjunto = nullptr;
}

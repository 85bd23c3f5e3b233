/*
 * Prepares a reusable insertion into one table of an open database. The constructor maps the
 * column names given to field indexes, appends the counter field when it is not named, builds the
 * INSERT text once and fills an empty row of values. The poner* setters write into that row,
 * storing directly when the field type matches and going through Normalizar otherwise. insertar
 * binds the row, with EscrituraTabla supplying the counter, then empties the row for the next one.
 */
#include "platform/db/insercion_filas.h"

#include "platform/db/estado_base.h"
#include "platform/db/recordset_impl.h"
#include "platform/db/valores.h"

#include <limits>
#include <sqlite3.h>

using namespace ErroresJet;

InsercionFilas::InsercionFilas(std::shared_ptr<EstadoBase> base, const QString& tabla,
                               const QStringList& columnas)
    : base_(std::move(base)) {
    EstadoBase& e = *base_;
    e.comprobar();
    if (e.soloLectura) throw ErrorJet(SoloLectura);
    e.catalogo().actualizarSiCambio(*e.cx);
    const TablaResuelta t = e.resolver(SinCorchetes(tabla));
    for (const QString& nombre : columnas) {
        const int campo = t.tabla.campo(nombre);
        // An unknown column name throws before anything is prepared.
        if (campo < 0) throw ErrorJet(ElementoNoEncontrado, nombre);
        campos_ += campo;
    }
    // Only the named columns count here, so campo() refuses an index that would reach the appended
    // counter.
    nombrados_ = static_cast<int>(campos_.size());
    // The counter is always written: numbered here when the row does not give it.
    if (const int contador = t.tabla.contador(); contador >= 0) {
        // With columns "Nombre" and "Importe" and an unnamed counter, contador_ becomes 2, campos_
        // has three fields and nombrados_ stays 2.
        contador_ = static_cast<int>(campos_.indexOf(contador));
        if (contador_ < 0) {
            contador_ = static_cast<int>(campos_.size());
            campos_ += contador;
        }
    }
    fila_.resize(static_cast<size_t>(campos_.size()));
    // A Yes/No field holds No rather than Null, as a new record has it.
    for (const int campo : campos_)
        vacia_.push_back(t.tabla.campos[campo].tipo == TipoCampo::SiNo ? Valor::Clase::Entero
                                                                       : Valor::Clase::Nulo);
    escritura_ = std::make_unique<EscrituraTabla>(*e.cx, t.alias, t.tabla);
    sql_ = escritura_->sqlInsertar(campos_);
    vaciar();
}

InsercionFilas::InsercionFilas(InsercionFilas&&) noexcept = default;
InsercionFilas& InsercionFilas::operator=(InsercionFilas&&) noexcept = default;
InsercionFilas::~InsercionFilas() = default;

const DefinicionCampo& InsercionFilas::campo(int columna) const {
    if (columna < 0 || columna >= nombrados_) throw ErrorJet(ElementoNoEncontrado);
    return escritura_->tabla().campos[campos_[columna]];
}

void InsercionFilas::vaciar() {
    for (size_t i = 0; i < fila_.size(); ++i) {
        Valor& v = fila_[i];
        // The variant is cleared to release what it held; entero is zeroed, so a Yes/No field left
        // unset writes 0.
        if (v.clase == Valor::Clase::Variante) v.variante.clear();
        v.clase = vacia_[i];
        v.entero = 0;
    }
}

void InsercionFilas::ponerNulo(int c) {
    ponerValor(c, QVariant());
}

void InsercionFilas::ponerValor(int c, const QVariant& valor) {
    QVariant normalizado = ValoresCampo::Normalizar(campo(c), valor);
    Valor& v = fila_[static_cast<size_t>(c)];
    // A value that normalises to nothing is written as Null.
    v.clase = normalizado.isValid() ? Valor::Clase::Variante : Valor::Clase::Nulo;
    v.variante = std::move(normalizado);
}

void InsercionFilas::ponerTexto(int c, const QString& texto) {
    const DefinicionCampo& definicion = campo(c);
    if (definicion.tipo != TipoCampo::Texto && definicion.tipo != TipoCampo::Memo)
        return ponerValor(c, texto);
    // The rules Normalizar applies to a text, without a variant per value.
    if (texto.isEmpty() && !definicion.permitirLongitudCero)
        throw ErrorJet(LongitudCero, definicion.nombre);
    if (definicion.tipo == TipoCampo::Texto && definicion.tamano > 0 &&
        texto.size() > definicion.tamano)
        throw ErrorJet(CampoDemasiadoPequeno);
    Valor& v = fila_[static_cast<size_t>(c)];
    // A UTF-16 unit takes at most three UTF-8 bytes, so the buffer is large enough; it is then cut
    // to the bytes written.
    v.texto.resize(texto.size() * 3);
    char* fin = utf8_.appendToBuffer(v.texto.data(), texto);
    v.texto.truncate(fin - v.texto.constData());
    v.clase = Valor::Clase::Texto;
}

void InsercionFilas::ponerEntero(int c, qint64 valor) {
    const DefinicionCampo& definicion = campo(c);
    // The direct path is only for a Long field with a value in int range; anything else goes
    // through normalisation.
    if (definicion.tipo != TipoCampo::Largo || valor < std::numeric_limits<int>::min() ||
        valor > std::numeric_limits<int>::max())
        return ponerValor(c, QVariant(valor));
    Valor& v = fila_[static_cast<size_t>(c)];
    v.entero = valor;
    v.clase = Valor::Clase::Entero;
}

void InsercionFilas::ponerImporte(int c, const Importe& valor) {
    const DefinicionCampo& definicion = campo(c);
    if (definicion.tipo != TipoCampo::Moneda) return ponerValor(c, QVariant::fromValue(valor));
    Valor& v = fila_[static_cast<size_t>(c)];
    // Stored as its integer count of ten-thousandths.
    v.entero = valor.diezmilesimas();
    v.clase = Valor::Clase::Entero;
}

void InsercionFilas::ponerFecha(int c, const QDate& fecha) {
    const DefinicionCampo& definicion = campo(c);
    if (definicion.tipo != TipoCampo::Fecha) return ponerValor(c, fecha);
    const QByteArray iso = ValoresCampo::FechaIso(fecha); // 3421 for a date the engine cannot keep
    Valor& v = fila_[static_cast<size_t>(c)];
    v.texto = iso;
    v.clase = Valor::Clase::Texto;
}

void InsercionFilas::insertar() {
    base_->comprobar();
    // The counter given, or Null for the next one.
    QVariant dado;
    // A counter is taken only from a named column; an unnamed counter, or one set to Null, passes
    // Null and lets the next number be used.
    if (contador_ >= 0 && contador_ < nombrados_) {
        const Valor& v = fila_[static_cast<size_t>(contador_)];
        if (v.clase == Valor::Clase::Entero)
            dado = v.entero;
        else if (v.clase == Valor::Clase::Variante)
            dado = v.variante;
    }
    escritura_->insertar(sql_, contador_, dado, [&](sqlite3_stmt* st, int64_t contador) {
        for (size_t i = 0; i < fila_.size(); ++i) {
            const int idx = static_cast<int>(i + 1);
            const Valor& v = fila_[i];
            // The counter's place is always bound to the number EscrituraTabla passes, whatever
            // the row held there.
            if (static_cast<int>(i) == contador_) {
                sqlite3_bind_int64(st, idx, contador);
                continue;
            }
            switch (v.clase) {
            case Valor::Clase::Nulo:
                sqlite3_bind_null(st, idx);
                break;
            case Valor::Clase::Entero:
                sqlite3_bind_int64(st, idx, v.entero);
                break;
            case Valor::Clase::Texto:
                // SQLITE_STATIC holds because the row is neither changed nor emptied until
                // insertar has run the statement.
                sqlite3_bind_text(st, idx, v.texto.constData(), static_cast<int>(v.texto.size()),
                                  SQLITE_STATIC);
                break;
            case Valor::Clase::Variante:
                ValoresCampo::Enlazar(st, idx, v.variante);
                break;
            }
        }
    });
    // Only reached after a successful insertion; when insertar throws, the row keeps its values.
    vaciar();
}

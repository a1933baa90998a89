/*
 * Picks the language the system views speak and looks up their words in it. Callers take a code
 * from language() and hand it to text(), which finds the row by its English words, takes the
 * column by the code's place in LANGUAGES, then fills in the arguments. The table is constant, so
 * nothing is shared or changed between calls.
 */
#include "platform/UIKit/SystemViewText.h"

#include <algorithm>

#include "platform/Foundation/NSLocale.h"

namespace platform {

namespace {

// The English words, then the same in German, French, Polish, Brazilian and European Portuguese and Russian.
struct SystemViewWords {
    // The key of the row, compared byte for byte: a caller's words must match it down to the full
    // stop or the single "…" character, or they are shown in English.
    std::string_view english;
    // Column i belongs to LANGUAGES[i + 1], as English has no column. A row given fewer than six
    // would still compile, and the missing ones would show as empty text.
    std::array<std::string_view, 6> translated;
};

constexpr SystemViewWords SYSTEM_VIEW_WORDS[] = {
    // The sign-in.
    {"Sign In", {"Anmelden", "Se connecter", "Zaloguj się", "Iniciar sessão", "Iniciar sessão", "Войти"}},
    {"Not Now", {"Jetzt nicht", "Plus tard", "Nie teraz", "Agora não", "Agora não", "Не сейчас"}},
    {"Sign in to keep your achievements and scores.",
     {"Melde dich an, um deine Erfolge und Punkte zu behalten.",
      "Connectez-vous pour conserver vos succès et vos scores.",
      "Zaloguj się, aby zachować swoje osiągnięcia i wyniki.",
      "Inicie sessão para guardar suas conquistas e pontuações.",
      "Inicie sessão para guardar as suas conquistas e pontuações.",
      "Войдите, чтобы сохранить свои достижения и очки."}},
    // The game service's view.
    {"Done", {"Fertig", "OK", "Gotowe", "OK", "OK", "Готово"}},
    {"Leaderboards",
     {"Bestenlisten", "Classements", "Rankingi", "Placares", "Tabelas de classificação", "Таблицы лидеров"}},
    {"Achievements", {"Erfolge", "Succès", "Osiągnięcia", "Conquistas", "Conquistas", "Достижения"}},
    {"Loading\u2026",
     {"Wird geladen\u00a0\u2026", "Chargement\u2026", "Wczytywanie\u2026", "Carregando\u2026", "A carregar\u2026",
      "Загрузка\u2026"}},
    {"Not signed in.",
     {"Nicht angemeldet.", "Non connecté.", "Nie zalogowano.", "Sessão não iniciada.", "Sessão não iniciada.",
      "Вход не выполнен."}},
    {"No scores yet.",
     {"Noch keine Punkte.", "Aucun score pour l\u2019instant.", "Brak wyników.", "Nenhuma pontuação ainda.",
      "Ainda não há pontuações.", "Пока нет результатов."}},
    {"No achievements yet.",
     {"Noch keine Erfolge.", "Aucun succès pour l\u2019instant.", "Brak osiągnięć.", "Nenhuma conquista ainda.",
      "Ainda não há conquistas.", "Пока нет достижений."}},
    {"Your rank: {0} of {1}",
     {"Dein Rang: {0} von {1}", "Votre rang\u00a0: {0} sur {1}", "Twoje miejsce: {0} z {1}", "Sua posição: {0} de {1}",
      "A sua posição: {0} de {1}", "Ваше место: {0} из {1}"}},
    {"Completed", {"Abgeschlossen", "Terminé", "Ukończono", "Concluída", "Concluída", "Выполнено"}},
    {"In progress", {"In Arbeit", "En cours", "W toku", "Em andamento", "Em curso", "В процессе"}},
    // The mail composer.
    {"New Message",
     {"Neue E-Mail", "Nouveau message", "Nowa wiadomość", "Nova mensagem", "Nova mensagem", "Новое сообщение"}},
    {"To:", {"An:", "À\u00a0:", "Do:", "Para:", "Para:", "Кому:"}},
    {"Subject:", {"Betreff:", "Objet\u00a0:", "Temat:", "Assunto:", "Assunto:", "Тема:"}},
    {"Cancel", {"Abbrechen", "Annuler", "Anuluj", "Cancelar", "Cancelar", "Отменить"}},
    {"Send", {"Senden", "Envoyer", "Wyślij", "Enviar", "Enviar", "Отправить"}},
    {"The message could not be sent.",
     {"Die Nachricht konnte nicht gesendet werden.", "Le message n\u2019a pas pu être envoyé.",
      "Nie udało się wysłać wiadomości.", "Não foi possível enviar a mensagem.", "Não foi possível enviar a mensagem.",
      "Не удалось отправить сообщение."}},
};

} // namespace

// The order is tied to the table's columns: moving or inserting a code here without doing the same
// in every row would show the wrong language.
const std::array<const char *, 7> SystemViewText::LANGUAGES = {"en", "de", "fr", "pl", "pt_BR", "pt_PT", "ru"};

std::string SystemViewText::language() {
    std::string tag = NSLocale::preferredLanguages().front();
    // Cuts the region off, so "de-AT" gives "de"; a tag without a hyphen stays whole.
    std::string spoken = tag.substr(0, tag.find('-'));
    // Portuguese is settled before the loop because its codes carry a region: a bare "pt" equals
    // no entry of LANGUAGES.
    if (spoken == "pt") return tag == "pt-PT" ? "pt_PT" : "pt_BR";
    for (const char *known : LANGUAGES)
        if (spoken == known) return spoken;
    return "en";
}

std::string SystemViewText::text(std::string_view english, const std::string &language,
                                 const std::vector<std::string> &arguments) {
    std::string_view words = english;
    // The search starts past "en", so English and unknown codes both end at end() and keep the
    // caller's words.
    auto at = std::find(LANGUAGES.begin() + 1, LANGUAGES.end(), language);
    if (at != LANGUAGES.end())
        for (const SystemViewWords &entry : SYSTEM_VIEW_WORDS)
            if (entry.english == english) words = entry.translated[static_cast<size_t>(at - LANGUAGES.begin() - 1)];
    // Copied into a string of its own, since the replacements below must not touch the table.
    std::string shown(words);
    for (size_t i = 0; i < arguments.size(); i++) {
        // With "de" and the arguments "3" and "10", "Your rank: {0} of {1}" takes column 1 - 0 - 1
        // = 0, "Dein Rang: {0} von {1}", and becomes "Dein Rang: 3 von 10".
        std::string mark = "{" + std::to_string(i) + "}";
        // Only the first occurrence of a mark is replaced; an argument whose mark is absent is
        // ignored.
        if (size_t place = shown.find(mark); place != std::string::npos)
            shown.replace(place, mark.size(), arguments[i]);
    }
    return shown;
}

} // namespace platform

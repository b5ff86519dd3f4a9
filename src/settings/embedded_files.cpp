/*
 * Names the files compiled into the program and makes each known to the built-in file registry
 * under the built-in folder, so code that reads files by path finds them. RegisterEmbeddedFiles
 * looks each name up among the data blobs and registers its start and byte length; only its first
 * call does any work.
 */
#include "settings/embedded_files.h"

#include "data/blobs.h"
#include "platform/io/builtin_files.h"

#include <QDebug>
#include <QString>

// The first 25 names are the language files 0 to 24, the rest pictures; more names than
// EmbeddedFileCount would not compile.
const std::array<const char*, EmbeddedFileCount> EmbeddedFileNames = {
    "vlm_lang0.txt",
    "vlm_lang1.txt",
    "vlm_lang2.txt",
    "vlm_lang3.txt",
    "vlm_lang4.txt",
    "vlm_lang5.txt",
    "vlm_lang6.txt",
    "vlm_lang7.txt",
    "vlm_lang8.txt",
    "vlm_lang9.txt",
    "vlm_lang10.txt",
    "vlm_lang11.txt",
    "vlm_lang12.txt",
    "vlm_lang13.txt",
    "vlm_lang14.txt",
    "vlm_lang15.txt",
    "vlm_lang16.txt",
    "vlm_lang17.txt",
    "vlm_lang18.txt",
    "vlm_lang19.txt",
    "vlm_lang20.txt",
    "vlm_lang21.txt",
    "vlm_lang22.txt",
    "vlm_lang23.txt",
    "vlm_lang24.txt",
    "fb_ico.png",
    "vlm32.png",
    "kesa_start.jpg",
    "vlm_credits.png",
    "vlm_go_cre.png",
    "vlm_mail.png",
    "vlm_searchicon_strip.png",
    "vlm_search.png",
    "lang_flags.png",
    "vlm_c_b_u.png",
    "vlm_s_o_a.png",
    "vlm_encoder.png",
    "vlm_fav_list.png",
    "vlm_favstation_listbox.png",
    "vlm_load_all.png",
    "vlm_noico.png",
    "vlm_mute_stop.png",
    "vlm_bms80.jpg",
    "vlm_server.png",
    "vlm_back_forw.png",
    "vlm_save.png",
    "vlm_hist_rec.png",
    "vlm_dl_update.png",
    "vlm_proxy.png",
    "vlm_login.png",
    "vlm_add.png",
    "vlm_del.png",
    "vlm_txtdel.png",
    "vlm_recordings.png",
    "vlm_folder16.png",
    "vlm_enc_formats.png",
    "vlm_spec_left.png",
    "vlm_spec_right.png",
    "vlm_mirror_grad.png",
    "vlm_riverspec.png",
    "vlm_dig_clock.png",
    "vlm_dig_clock_sm.png",
    "vlm_fence.png",
    "vlm_ghosts.png",
    "vlm_claudron.png",
    "vlm_claudron_bubbles.png",
    "vlm_pumpkins.png",
    "vlm_stones.png",
    "vlm_tree.png",
    "vlm_hallow_bg.png",
    "vlm_retro_bg40.png",
    "vlm_volumeslider.png",
    "vlm_volumeslider_bg.png",
};

void RegisterEmbeddedFiles()
{
    static bool registered = false;
    if (registered)
        return;
    // The flag is set before the loop, so a later call returns at once even if some blobs were not
    // found.
    registered = true;

    for (const char* fileName : EmbeddedFileNames) {
        const data::BlobEntry* blob = data::FindBlob(fileName);
        // Every name here is compiled in by the data folder's build; a gap is a build fault.
        Q_ASSERT_X(blob, "RegisterEmbeddedFiles", fileName);
        // Where Q_ASSERT_X is compiled out, a missing blob is logged and skipped, and the
        // remaining files are still registered.
        if (!blob) {
            qCritical("Built-in file %s is missing from the program", fileName);
            continue;
        }
        // The path is BuiltInFolder followed by the plain name, and the length is end minus begin:
        // a blob spanning 1024 bytes registers 1024.
        io::RegisterBuiltInFile(io::BuiltInFolder.toString() + QLatin1String(fileName), blob->begin,
                                blob->end - blob->begin);
    }
}

/*
 * Checks how ResourceData keeps assets and values for later loading. The tests write through
 * save-data blocks, keyed or unkeyed, and read them back from the same object or after a trip
 * through Json. Blocks hold indices into one asset list that belongs to the ResourceData, so both
 * the list and the indices are watched. Unkeyed getSaveData() and loadAsset() move on with every
 * call, which makes the order of the reads part of what is tested.
 */
#include "vuz/graphics/g3d/particles/ResourceData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/CountingFile.h"
#include "support/ErrorMessage.h"
#include "vuz/assets/AssetDescriptor.h"
#include "vuz/graphics/g3d/particles/ParticleEffect.h"

namespace vuz::particles {
namespace {

using vuz::test::causeMessageOf;
using vuz::test::errorMessageOf;

TEST(ResourceDataTest, SharedAssetsAreListedOnceAndTakenBackInOrder) {
    ResourceData data;
    auto first = data.createSaveData();
    auto second = data.createSaveData();
    first->saveAsset("ship.g3db", Class::of<ParticleEffect>());
    second->saveAsset("smoke.png", Class::of<Object>());
    second->saveAsset("ship.g3db", Class::of<ParticleEffect>());
    EXPECT_EQ(data.getAssets().size, 2);
    // The first block has already listed ship.g3db at index 0, so this block's entries are 1 for
    // smoke.png and then 0, not a new index 2.
    EXPECT_EQ(second->assets.get(1), 0);

    EXPECT_EQ(data.getSaveData(), first);
    EXPECT_EQ(data.getSaveData(), second);
    // Both unkeyed blocks have been taken by now. A third read throws, whereas a keyed lookup that
    // finds nothing returns null.
    EXPECT_THROW(data.getSaveData(), IndexException);
    EXPECT_EQ(second->loadAsset()->fileName, "smoke.png");
    EXPECT_EQ(second->loadAsset()->fileName, "ship.g3db");
    EXPECT_EQ(second->loadAsset(), nullptr);
    EXPECT_EQ(ResourceData().createSaveData()->loadAsset(), nullptr);
}

TEST(ResourceDataTest, KeyedSaveDataIsUnique) {
    ResourceData data;
    auto batch = data.createSaveData("billboardBatch");
    EXPECT_EQ(data.getSaveData("billboardBatch"), batch);
    EXPECT_EQ(data.getSaveData("other"), nullptr);
    EXPECT_EQ(errorMessageOf([&] { data.createSaveData("billboardBatch"); }),
              "Key already used, data must be unique, use a different key");
}

TEST(ResourceDataTest, TheDocumentRoundTripsWithTypedValues) {
    auto data = make<ResourceData>(make<ParticleEffect>());
    auto keyed = data->createSaveData("atlasAssetData");
    keyed->save("index", Value(int32_t(3)));
    keyed->saveAsset("fire.atlas", Class::of<ParticleEffect>());
    data->createSaveData()->save("owners", box(std::vector<int32_t>{0, 2}));
    Json json;
    const std::string text = json.toJson(box(data), Class::of<ResourceData>());
    // A value held without a declared type is written with its class, as in
    // index:{class:int32_t,value:3}; the unkeyed block needs no class because its type is known
    // from the list it sits in.
    EXPECT_EQ(text, "{unique:{atlasAssetData:{class:vuz::particles::ResourceData::SaveData,data:{index:{class:int32_t,"
                    "value:3}},indices:[0]}},data:[{data:{owners:[0,2]},indices:[]}],assets:[{filename:fire.atlas,"
                    "type:vuz::particles::ParticleEffect}],resource:{class:vuz::particles::ParticleEffect}}");
    auto back = unbox<Ref<ResourceData>>(json.fromJson(Class::of<ResourceData>(), text));
    auto saveData = back->getSaveData("atlasAssetData");
    EXPECT_EQ(unbox<int32_t>(saveData->load("index")), 3);
    EXPECT_EQ(saveData->loadAsset()->type, Class::of<ParticleEffect>());
    EXPECT_NE(std::dynamic_pointer_cast<ParticleEffect>(back->resource), nullptr);
    // Numbers of an untyped list come back as numbers of the reader's choice.
    auto owners = unbox<std::vector<Value>>(back->getSaveData()->load("owners"));
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(unbox<double>(owners[1]), 2);

    const std::string unknown = "{unique:{},data:[],assets:[{filename:a.png,type:vuz::NoSuchThing}],resource:null}";
    EXPECT_EQ(errorMessageOf([&] { json.fromJson(Class::of<ResourceData>(), unknown); }),
              "Class not found: vuz::NoSuchThing");
    EXPECT_NE(causeMessageOf([&] { json.fromJson(Class::of<ResourceData>(), unknown); }), "(no cause)");
}

TEST(ResourceDataTest, AnAssetIndexOutsideTheListIsRefusedWhenRead) {
    // The first document lists one asset, so index 0 is valid and 1 is the first one outside. The
    // second puts -1 in a keyed block, which covers the lower bound and the unique section.
    const std::string cases[][2] = {
        {"{unique:{},data:[{data:{},indices:[0,1]}],assets:[{filename:a.g3dj,type:vuz::Model}],resource:null}",
         "Asset index 1 out of range: the document lists 1 assets"},
        {"{unique:{k:{class:vuz::particles::ResourceData::SaveData,data:{},indices:[-1]}},data:[],assets:[],"
         "resource:null}",
         "Asset index -1 out of range: the document lists 0 assets"},
    };
    for (const auto &[text, message] : cases) {
        SCOPED_TRACE(text);
        Json json;
        // The message is looked for in the whole chain of errors, so it may be wrapped by outer
        // ones while reading.
        EXPECT_THAT(vuz::test::errorChainOf([&] { json.fromJson(Class::of<ResourceData>(), text); }),
                    ::testing::HasSubstr(message));
    }
}

} // namespace
} // namespace vuz::particles

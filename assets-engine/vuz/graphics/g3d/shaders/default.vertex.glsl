// The engine's default 3D vertex text. The shader puts #define lines in front of it that say which vertex
// inputs, lights and material values the renderable has. Lighting is worked out per vertex.

#if defined(diffuseTextureFlag) || defined(specularTextureFlag) || defined(emissiveTextureFlag)
#define textureFlag
#endif

#if defined(specularTextureFlag) || defined(specularColorFlag)
#define specularFlag
#endif

#ifdef positionFlag
attribute vec3 a_position;
#endif

#ifdef normalFlag
attribute vec3 a_normal;
#elif defined(tangentFlag) && defined(binormalFlag)
attribute vec3 a_tangent;
attribute vec3 a_binormal;
#endif

#ifdef colorFlag
attribute vec4 a_color;
varying vec4 v_color;
#endif

#ifdef texCoord0Flag
attribute vec2 a_texCoord0;
#endif
varying vec2 v_texCoord0;

uniform mat4 u_worldTrans;
uniform mat4 u_projViewTrans;

#if defined(numBones) && defined(boneWeight0Flag)
#if numBones > 0
#define skinningFlag
#endif
#endif

#ifdef skinningFlag
uniform mat4 u_bones[numBones];
attribute vec2 a_boneWeight0;
#ifdef boneWeight1Flag
attribute vec2 a_boneWeight1;
#endif
#ifdef boneWeight2Flag
attribute vec2 a_boneWeight2;
#endif
#ifdef boneWeight3Flag
attribute vec2 a_boneWeight3;
#endif
#ifdef boneWeight4Flag
attribute vec2 a_boneWeight4;
#endif
#ifdef boneWeight5Flag
attribute vec2 a_boneWeight5;
#endif
#ifdef boneWeight6Flag
attribute vec2 a_boneWeight6;
#endif
#ifdef boneWeight7Flag
attribute vec2 a_boneWeight7;
#endif
#endif

#if defined(lightingFlag) || defined(fogFlag)
uniform vec4 u_cameraPosition;
#endif

#ifdef fogFlag
varying float v_fog;
#endif

#ifdef lightingFlag
uniform mat3 u_normalMatrix;
varying vec3 v_lightDiffuse;

#ifdef ambientCubemapFlag
uniform vec3 u_ambientCubemap[6];
#endif

#ifdef specularFlag
varying vec3 v_lightSpecular;
#ifdef shininessFlag
uniform float u_shininess;
#else
const float u_shininess = 20.0;
#endif
#endif

#if numDirectionalLights > 0
struct DirectionalLight {
    vec3 color;
    vec3 direction;
};
uniform DirectionalLight u_dirLights[numDirectionalLights];
#endif

#if numPointLights > 0
struct PointLight {
    vec3 color;
    vec3 position;
};
uniform PointLight u_pointLights[numPointLights];
#endif

#if numSpotLights > 0
struct SpotLight {
    vec3 color;
    vec3 position;
    vec3 direction;
    float cutoffAngle;
    float exponent;
};
uniform SpotLight u_spotLights[numSpotLights];
#endif
#endif // lightingFlag

void main() {
#ifdef texCoord0Flag
    v_texCoord0 = a_texCoord0;
#else
    v_texCoord0 = vec2(0.0);
#endif

#ifdef colorFlag
    v_color = a_color;
#endif

#ifdef positionFlag
    vec4 position = vec4(a_position, 1.0);
#else
    vec4 position = vec4(0.0, 0.0, 0.0, 1.0);
#endif

#ifdef skinningFlag
    mat4 skinning = mat4(0.0);
    skinning += a_boneWeight0.y * u_bones[int(a_boneWeight0.x)];
#ifdef boneWeight1Flag
    skinning += a_boneWeight1.y * u_bones[int(a_boneWeight1.x)];
#endif
#ifdef boneWeight2Flag
    skinning += a_boneWeight2.y * u_bones[int(a_boneWeight2.x)];
#endif
#ifdef boneWeight3Flag
    skinning += a_boneWeight3.y * u_bones[int(a_boneWeight3.x)];
#endif
#ifdef boneWeight4Flag
    skinning += a_boneWeight4.y * u_bones[int(a_boneWeight4.x)];
#endif
#ifdef boneWeight5Flag
    skinning += a_boneWeight5.y * u_bones[int(a_boneWeight5.x)];
#endif
#ifdef boneWeight6Flag
    skinning += a_boneWeight6.y * u_bones[int(a_boneWeight6.x)];
#endif
#ifdef boneWeight7Flag
    skinning += a_boneWeight7.y * u_bones[int(a_boneWeight7.x)];
#endif
    vec4 pos = u_worldTrans * (skinning * position);
#else
    vec4 pos = u_worldTrans * position;
#endif
    gl_Position = u_projViewTrans * pos;

#ifdef fogFlag
    vec3 toCamera = u_cameraPosition.xyz - pos.xyz;
    v_fog = min(dot(toCamera, toCamera) * u_cameraPosition.w, 1.0);
#endif

#ifdef lightingFlag
#ifdef normalFlag
    vec3 localNormal = a_normal;
#elif defined(tangentFlag) && defined(binormalFlag)
    vec3 localNormal = cross(a_tangent, a_binormal);
#else
    vec3 localNormal = vec3(0.0, 0.0, 1.0);
#endif
#ifdef skinningFlag
    localNormal = (skinning * vec4(localNormal, 0.0)).xyz;
#endif
    vec3 normal = normalize(u_normalMatrix * localNormal);

    vec3 lightDiffuse = vec3(0.0);
#ifdef ambientCubemapFlag
    vec3 squaredNormal = normal * normal;
    vec3 isPositive = step(0.0, normal);
    lightDiffuse += squaredNormal.x * mix(u_ambientCubemap[1], u_ambientCubemap[0], isPositive.x) +
                    squaredNormal.y * mix(u_ambientCubemap[3], u_ambientCubemap[2], isPositive.y) +
                    squaredNormal.z * mix(u_ambientCubemap[5], u_ambientCubemap[4], isPositive.z);
#endif

#ifdef specularFlag
    vec3 lightSpecular = vec3(0.0);
    vec3 viewVec = normalize(u_cameraPosition.xyz - pos.xyz);
#endif

#if numDirectionalLights > 0
    for (int i = 0; i < numDirectionalLights; i++) {
        vec3 lightDir = -u_dirLights[i].direction;
        float NdotL = clamp(dot(normal, lightDir), 0.0, 1.0);
        vec3 value = u_dirLights[i].color * NdotL;
        lightDiffuse += value;
#ifdef specularFlag
        float halfDotView = max(0.0, dot(normal, normalize(lightDir + viewVec)));
        lightSpecular += value * pow(halfDotView, u_shininess);
#endif
    }
#endif

#if numPointLights > 0
    for (int i = 0; i < numPointLights; i++) {
        vec3 lightDir = u_pointLights[i].position - pos.xyz;
        float dist2 = dot(lightDir, lightDir);
        lightDir *= inversesqrt(max(dist2, 0.000001));
        float NdotL = clamp(dot(normal, lightDir), 0.0, 1.0);
        vec3 value = u_pointLights[i].color * (NdotL / (1.0 + dist2));
        lightDiffuse += value;
#ifdef specularFlag
        float halfDotView = max(0.0, dot(normal, normalize(lightDir + viewVec)));
        lightSpecular += value * pow(halfDotView, u_shininess);
#endif
    }
#endif

#if numSpotLights > 0
    for (int i = 0; i < numSpotLights; i++) {
        vec3 lightDir = u_spotLights[i].position - pos.xyz;
        float dist2 = dot(lightDir, lightDir);
        lightDir *= inversesqrt(max(dist2, 0.000001));
        float spot = dot(-lightDir, u_spotLights[i].direction);
        float cone = step(u_spotLights[i].cutoffAngle, spot) * pow(max(spot, 0.0), u_spotLights[i].exponent);
        float NdotL = clamp(dot(normal, lightDir), 0.0, 1.0);
        vec3 value = u_spotLights[i].color * (cone * NdotL / (1.0 + dist2));
        lightDiffuse += value;
#ifdef specularFlag
        float halfDotView = max(0.0, dot(normal, normalize(lightDir + viewVec)));
        lightSpecular += value * pow(halfDotView, u_shininess);
#endif
    }
#endif

    v_lightDiffuse = lightDiffuse;
#ifdef specularFlag
    v_lightSpecular = lightSpecular;
#endif
#endif // lightingFlag
}

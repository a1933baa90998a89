// The engine's default 3D fragment text, after the same #define lines as the vertex text: the diffuse colour
// and texture, vertex colours, lighting worked out per vertex, specular and emissive terms, fog, opacity and
// the alpha test.

#ifdef GL_ES
precision mediump float;
#endif

#if defined(specularTextureFlag) || defined(specularColorFlag)
#define specularFlag
#endif

// The texture-coordinate set a texture samples names one of these.
varying vec2 v_texCoord0;
#define texCoord0 v_texCoord0

#ifdef colorFlag
varying vec4 v_color;
#endif

#ifdef diffuseColorFlag
uniform vec4 u_diffuseColor;
#endif
#ifdef diffuseTextureFlag
uniform sampler2D u_diffuseTexture;
uniform vec4 u_diffuseUVTransform;
#endif
#ifdef specularColorFlag
uniform vec4 u_specularColor;
#endif
#ifdef specularTextureFlag
uniform sampler2D u_specularTexture;
uniform vec4 u_specularUVTransform;
#endif
#ifdef emissiveColorFlag
uniform vec4 u_emissiveColor;
#endif
#ifdef emissiveTextureFlag
uniform sampler2D u_emissiveTexture;
uniform vec4 u_emissiveUVTransform;
#endif

#ifdef blendedFlag
uniform float u_opacity;
#endif
#ifdef alphaTestFlag
uniform float u_alphaTest;
#endif

#ifdef lightingFlag
varying vec3 v_lightDiffuse;
#ifdef specularFlag
varying vec3 v_lightSpecular;
#endif
#endif

#ifdef fogFlag
uniform vec4 u_fogColor;
varying float v_fog;
#endif

void main() {
    vec4 diffuse = vec4(1.0);
#ifdef diffuseTextureFlag
    diffuse *= texture2D(u_diffuseTexture, u_diffuseUVTransform.xy + diffuseTextureCoord * u_diffuseUVTransform.zw);
#endif
#ifdef diffuseColorFlag
    diffuse *= u_diffuseColor;
#endif
#ifdef colorFlag
    diffuse *= v_color;
#endif

    vec3 emissive = vec3(0.0);
#ifdef emissiveTextureFlag
    emissive = texture2D(u_emissiveTexture, u_emissiveUVTransform.xy + emissiveTextureCoord * u_emissiveUVTransform.zw).rgb;
#ifdef emissiveColorFlag
    emissive *= u_emissiveColor.rgb;
#endif
#elif defined(emissiveColorFlag)
    emissive = u_emissiveColor.rgb;
#endif

#ifdef lightingFlag
    vec3 color = diffuse.rgb * v_lightDiffuse;
#ifdef specularFlag
    vec3 specular = vec3(1.0);
#ifdef specularTextureFlag
    specular *= texture2D(u_specularTexture, u_specularUVTransform.xy + specularTextureCoord * u_specularUVTransform.zw).rgb;
#endif
#ifdef specularColorFlag
    specular *= u_specularColor.rgb;
#endif
    color += specular * v_lightSpecular;
#endif
#else
    vec3 color = diffuse.rgb;
#endif
    color += emissive;

#ifdef fogFlag
    color = mix(color, u_fogColor.rgb, v_fog);
#endif

#ifdef blendedFlag
    float alpha = diffuse.a * u_opacity;
#else
    float alpha = diffuse.a;
#endif
#ifdef alphaTestFlag
    if (alpha <= u_alphaTest) discard;
#endif
#ifndef blendedFlag
    alpha = 1.0;
#endif
    gl_FragColor = vec4(color, alpha);
}
